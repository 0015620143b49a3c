// The form tag registry of the exchanges with the sibling programs.
#include "forment/registry.h"

#include <cstring>

namespace {

// Answers which exchanges a form tag takes part in by scanning small constant tables that end in a
// null entry. Comps and the data service need only a list of tags, while scan and review pair each
// tag with a text, so being registered there means that lookup finds one.
const char* const COMPS_TAGS[] = {"URA:", "ERC:", "RHA:", "TCF:", "704:", "1073:", nullptr};
const char* const DATA_SERVICE_TAGS[] = {"URA:", "1073:", "704:", "LFR:", "1025:", "CRS:",
                                         "RPUD:", "UPA:", nullptr};

struct TagText {
    const char* tag;
    const char* text;
};
const TagText SCAN_DEFS[] = {{"URA:", "URAR.SCF"}, {nullptr, nullptr}};
const TagText REVIEW_TEMPLATES[] = {
    {"URA:", "QX_&LTYPE&.COM &DATPATH&&FILE& QXURR.TXT &PP3& VIEW"},
    {"1073:", "QX73_&LTYPE&.COM &DATPATH&&FILE& QXCNR.TXT &PP3& VIEW"},
    {nullptr, nullptr},
};

const char* lookup(const TagText* table, const char* tag) {
    // The whole tag must match, colon included: "URA" does not find "URA:". Null means not found,
    // which tag_registered tests for and the two text functions turn into "".
    for (; table->tag; table++)
        if (std::strcmp(table->tag, tag) == 0) return table->text;
    return nullptr;
}

}  // namespace

bool tag_registered(Exchange ex, const char* tag) {
    switch (ex) {
        case EX_COMPS:
        case EX_DATA_SERVICE:
            for (const char* const* t = ex == EX_COMPS ? COMPS_TAGS : DATA_SERVICE_TAGS; *t; t++)
                if (std::strcmp(*t, tag) == 0) return true;
            return false;
        case EX_SCAN:
            return lookup(SCAN_DEFS, tag) != nullptr;
        case EX_REVIEW:
            return lookup(REVIEW_TEMPLATES, tag) != nullptr;
    }
    return false;
}

const char* scan_definition(const char* tag) {
    const char* s = lookup(SCAN_DEFS, tag);
    return s ? s : "";
}

const char* review_template(const char* tag) {
    const char* s = lookup(REVIEW_TEMPLATES, tag);
    return s ? s : "";
}
