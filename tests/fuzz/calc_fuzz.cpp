// The calculator's evaluator: any text as an expression gives a number
// (0 for every error) and never reads or writes outside the text; the text
// comes back upper-cased and of the same length.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "forment/calculator.h"
#include "lib/strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text((const char*)data, size);
    text = text.substr(0, text.find('\0'));
    std::string copy = text;
    double v = calc_eval(copy.data());
    if (calc.error && v != 0) std::abort();
    if (copy.size() != text.size()) std::abort();
    for (size_t i = 0; i < text.size(); i++)
        if (copy[i] != (char)upcase((unsigned char)text[i])) std::abort();
    return 0;
}
