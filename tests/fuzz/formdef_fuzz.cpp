// The form definition file: any bytes as 704.FRM leave the custom page's
// fields within what their value buffers hold (a width from 1 to the
// built-in one), with labels of at most FRM_LABEL_MAX characters and their
// colours untouched.  Each input starts again from the built-in fields.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "form/tables.h"
#include "report/formdef.h"
#include "tests/support/temp_drive.h"

namespace {

struct Setup {
    TempDrive drive;
    field_def* custom = page_table[first_page_of('R')].fields;
    std::vector<field_def> built_in{custom, custom + table_field_count(custom) + 1};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    std::copy(setup.built_in.begin(), setup.built_in.end(), setup.custom);
    setup.drive.write("704.FRM", std::string((const char*)data, size));
    loadfrm();
    for (size_t n = 0; n + 1 < setup.built_in.size(); n++) {
        const field_def& f = setup.custom[n];
        const field_def& was = setup.built_in[n];
        if (f.flen < 1 || f.flen > was.flen) std::abort();
        if (f.label != was.label && (!f.label || std::strlen(f.label) > (size_t)FRM_LABEL_MAX))
            std::abort();
        if (field_colour(f.fattr) != field_colour(was.fattr)) std::abort();
    }
    return 0;
}
