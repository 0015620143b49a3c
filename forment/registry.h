// Which exchanges a report offers, by the form tag of its header.
#pragma once

enum Exchange { EX_COMPS, EX_DATA_SERVICE, EX_SCAN, EX_REVIEW };

// True when the form tag is registered for the exchange (exact comparison).
bool tag_registered(Exchange ex, const char* tag);
// The scan definition file of a form tag ("" when it has none).
const char* scan_definition(const char* tag);
// The review command template of a form tag ("" when it has none).
const char* review_template(const char* tag);
