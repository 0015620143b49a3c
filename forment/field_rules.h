// The rules of the form's ordinary pages, installed in the rule tables:
// the copies and carries from A-1, B and C into the market grid's subject
// column, the checks and skips of the neighbourhood page, the rating
// colours, the invoice, and the page hooks that bring the grids up to date
// when a grid page is drawn.  Each leave rule takes the proposed next field
// and the key, and returns the field to go to.
#pragma once
#include "lib/years.h"

// Subject copies and carries (subject_rules.cpp).
int copy_to_grid_rule(int index, int key);    // A-1 rooms, bedrooms, baths, GLA
int carry_extras_rule(int index, int key);    // A-1 garage/carport, porches
int carry_air_rule(int index, int key);       // A-1 central air
int carry_address_rule(int index, int key);   // A-1 property address
int carry_city_rule(int index, int key);      // A-1 city
int location_boxes_rule(int index, int key);  // B-1 location
int location_rating_rule(int index, int key); // B-2 appeal to market
int year_built_rule(int index, int key);      // C-1 year built
int subject_price_rule(int index, int key);   // D-1 sales price
void first_grid_hook(int page, int letter);   // D-G: the totals of grid 1
void second_grid_hook(int page, int letter);  // I-K: the subject copied, then grid 2's totals

// The location text of the grid's subject: the location word of B-1's
// boxes and the appeal rating of B-2, joined by "/".
// `boxes` are B-1's three location values; `head` and `marks` the appeal
// group's head value and its three further boxes.
void location_text(const char* const boxes[3], const char* head, const char* const marks[3],
                   char* out, int size);
// The year built as the grid shows it: year_text of lib/years.h.

// Neighbourhood checks and rating colours (entry_checks.cpp).
int land_use_rule(int index, int key);
int other_use_skip_rule(int index, int key);
int change_skip_rule(int index, int key);
int predominant_rule(int index, int key);
int rating_colour_rule(int index, int key);
void rating_colour_hook(int page, int letter);

// The invoice (invoice_rules.cpp).
int invoice_total_rule(int index, int key);
int invoice_tax_rule(int index, int key);
int invoice_due_rule(int index, int key);
int invoice_skip_rule(int index, int key);
