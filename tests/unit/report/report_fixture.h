// What the report tests share: a temporary drive C with a DATA folder, the
// in-memory logon area, the headless screen, allocated value buffers, and
// helpers to reach fields by report number, to build report files byte by
// byte and to fill the values from a readable report source.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/keyboard.h"
#include "lib/state.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "report/report_file.h"
#include "tests/support/block_fixture.h"
#include "tests/support/temp_drive.h"
#include "tools/report_source.h"

// Field `n` of the report (0-624, in file order).
inline field_def& field_no(int n) {
    static std::vector<field_def*> fields = [] {
        std::vector<field_def*> v;
        for (int t = 0; t < NUM_TABLES; t++)
            for (field_def* f = form_tables[t]; f->ftype != FT_END; f++) v.push_back(f);
        return v;
    }();
    if (n < 0 || n >= (int)fields.size()) {
        ADD_FAILURE() << "no field number " << n;
        n = 0;
    }
    return *fields[n];
}

// The check byte of a run of value bytes, straight from its definition.
inline uint8_t check_byte(const std::string& body) {
    int s = 0;
    for (unsigned char c : body) s = (s + (signed char)c % 8) & 0xFF;
    return uint8_t(s % 255);
}

// A report file: header bytes (tag, version; the rest zero unless given),
// the separator, then the values with their NULs.  The check byte is
// computed unless `check` is given.
inline std::string report_bytes(const std::vector<std::string>& values, int version = 5,
                                int check = -1) {
    std::string hdr(RPT_HDR_SIZE, '\0');
    hdr.replace(0, 4, "704:");
    hdr[HDR_VERSION] = char(version);
    std::string body;
    for (const std::string& v : values) body += v + '\0';
    hdr[HDR_CHECKSUM] = char(check < 0 ? check_byte(body) : check);
    return hdr + char(RPT_SEPARATOR) + body;
}

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReportTest : public ::testing::Test {
  protected:
    TempDrive drive;
    TestArea area;

    void SetUp() override {
        vid_init_backend(VID_HEADLESS);
        // Number fields show their zero, so that a new report's CALC
        // values are visible formatted zeros.
        area.zero_text(0, "0", "");
        area.attach();
        lib_alloc_buffers();
        allocvalues();
        clearvalues();
        rpt = ReportFile{};
        kbd_clear();
        clearkeys();
        drive.mkdir("DATA");
    }
    void TearDown() override {
        kbd_set_stop_handler(nullptr);
        freevalues();
        lib_free_buffers();
    }

    // Every value empty (CALC fields included).
    void empty_all() {
        for (int n = 0; n < NUM_FIELDS; n++) field_no(n).fval[0] = 0;
    }
    // A distinct value for every field, cut to its width.
    static std::string value_for(int n) {
        std::string v = "v" + std::to_string(n) + "-" + std::string(60, 'a' + n % 26);
        return v.substr(0, field_width(field_no(n)));
    }
    void fill_all() {
        for (int n = 0; n < NUM_FIELDS; n++) {
            std::string v = value_for(n);
            v.copy(field_no(n).fval, v.size());
            field_no(n).fval[v.size()] = 0;
        }
    }
    std::vector<std::string> current_values() const {
        std::vector<std::string> v;
        for (int n = 0; n < NUM_FIELDS; n++) v.push_back(field_no(n).fval);
        return v;
    }
    // The values of the sample report, from its readable source.
    void load_sample_source() {
        std::string error =
            apply_report_source(read_text(KW_SOURCE_DIR "/data/reports/sample.txt"));
        ASSERT_EQ(error, "");
    }
};
