// Moving between the column pages of the two market grids, and out of the
// pages next to them, as leave rules of the grid pages, H-1 and L-1.
#pragma once

int grid1_nav(int p, int key);
int grid2_nav(int p, int key);
int column_limit(int p, int key);
int column_last(int p, int key);
int column_first(int p, int key);
int h_first_rule(int p, int key);
int l_first_rule(int p, int key);
// The column rule of the current page for a key given at the page end
// question (PgUp, PgDn): the grid rule on D-G and I-K, the page rule on
// H-1 and L-1.
int nav_page_rule(int p, int key);
