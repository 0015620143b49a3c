// The PDF library, loaded when the first PDF is made.  Every program links
// the device layer, and so the PDF writer, but only a print makes a PDF:
// linked in the usual way the library (with the PNG and zlib libraries it
// needs) was loaded and bound at every start of every program, which cost
// more than half of FORMENT's start-up instructions.  Here the library's
// functions that pdf.cpp calls stand in for it and load it once, on the
// first document; when it cannot be loaded, no document is made and the
// print fails as one the library refused.
#include <dlfcn.h>
#include <hpdf.h>

#include <initializer_list>

namespace {

struct Hpdf {
    bool tried = false;
    void* lib = nullptr;
    decltype(&HPDF_New) New = nullptr;
    decltype(&HPDF_Free) Free = nullptr;
    decltype(&HPDF_SetCompressionMode) SetCompressionMode = nullptr;
    decltype(&HPDF_SetInfoAttr) SetInfoAttr = nullptr;
    decltype(&HPDF_GetFont) GetFont = nullptr;
    decltype(&HPDF_AddPage) AddPage = nullptr;
    decltype(&HPDF_Page_SetWidth) SetWidth = nullptr;
    decltype(&HPDF_Page_SetHeight) SetHeight = nullptr;
    decltype(&HPDF_Page_BeginText) BeginText = nullptr;
    decltype(&HPDF_Page_EndText) EndText = nullptr;
    decltype(&HPDF_Page_SetFontAndSize) SetFontAndSize = nullptr;
    decltype(&HPDF_Page_TextOut) TextOut = nullptr;
    decltype(&HPDF_SaveToStream) SaveToStream = nullptr;
    decltype(&HPDF_GetStreamSize) GetStreamSize = nullptr;
    decltype(&HPDF_ReadFromStream) ReadFromStream = nullptr;
};
Hpdf hp;

template <class F>
bool take(F* fn, const char* name) {
    *fn = reinterpret_cast<F>(dlsym(hp.lib, name));
    return *fn != nullptr;
}

// The library as the build found it: by its file name where the system
// keeps its libraries, else at the place it was found.
bool load() {
    if (hp.tried) return hp.lib != nullptr;
    hp.tried = true;
    for (const char* name : {KW_HPDF_NAME, KW_HPDF_PATH})
        if (!hp.lib) hp.lib = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!hp.lib) return false;
    bool ok = take(&hp.New, "HPDF_New") && take(&hp.Free, "HPDF_Free") &&
              take(&hp.SetCompressionMode, "HPDF_SetCompressionMode") &&
              take(&hp.SetInfoAttr, "HPDF_SetInfoAttr") && take(&hp.GetFont, "HPDF_GetFont") &&
              take(&hp.AddPage, "HPDF_AddPage") && take(&hp.SetWidth, "HPDF_Page_SetWidth") &&
              take(&hp.SetHeight, "HPDF_Page_SetHeight") &&
              take(&hp.BeginText, "HPDF_Page_BeginText") &&
              take(&hp.EndText, "HPDF_Page_EndText") &&
              take(&hp.SetFontAndSize, "HPDF_Page_SetFontAndSize") &&
              take(&hp.TextOut, "HPDF_Page_TextOut") &&
              take(&hp.SaveToStream, "HPDF_SaveToStream") &&
              take(&hp.GetStreamSize, "HPDF_GetStreamSize") &&
              take(&hp.ReadFromStream, "HPDF_ReadFromStream");
    if (!ok) {
        dlclose(hp.lib);
        hp.lib = nullptr;
    }
    return ok;
}

}  // namespace

// Every other function is reached only with the document HPDF_New made.
extern "C" {

HPDF_Doc HPDF_New(HPDF_Error_Handler user_error_fn, void* user_data) {
    return load() ? hp.New(user_error_fn, user_data) : nullptr;
}
void HPDF_Free(HPDF_Doc pdf) { hp.Free(pdf); }
HPDF_STATUS HPDF_SetCompressionMode(HPDF_Doc pdf, HPDF_UINT mode) {
    return hp.SetCompressionMode(pdf, mode);
}
HPDF_STATUS HPDF_SetInfoAttr(HPDF_Doc pdf, HPDF_InfoType type, const char* value) {
    return hp.SetInfoAttr(pdf, type, value);
}
HPDF_Font HPDF_GetFont(HPDF_Doc pdf, const char* font_name, const char* encoding_name) {
    return hp.GetFont(pdf, font_name, encoding_name);
}
HPDF_Page HPDF_AddPage(HPDF_Doc pdf) { return hp.AddPage(pdf); }
HPDF_STATUS HPDF_Page_SetWidth(HPDF_Page page, HPDF_REAL value) { return hp.SetWidth(page, value); }
HPDF_STATUS HPDF_Page_SetHeight(HPDF_Page page, HPDF_REAL value) {
    return hp.SetHeight(page, value);
}
HPDF_STATUS HPDF_Page_BeginText(HPDF_Page page) { return hp.BeginText(page); }
HPDF_STATUS HPDF_Page_EndText(HPDF_Page page) { return hp.EndText(page); }
HPDF_STATUS HPDF_Page_SetFontAndSize(HPDF_Page page, HPDF_Font font, HPDF_REAL size) {
    return hp.SetFontAndSize(page, font, size);
}
HPDF_STATUS HPDF_Page_TextOut(HPDF_Page page, HPDF_REAL xpos, HPDF_REAL ypos, const char* text) {
    return hp.TextOut(page, xpos, ypos, text);
}
HPDF_STATUS HPDF_SaveToStream(HPDF_Doc pdf) { return hp.SaveToStream(pdf); }
HPDF_UINT32 HPDF_GetStreamSize(HPDF_Doc pdf) { return hp.GetStreamSize(pdf); }
HPDF_STATUS HPDF_ReadFromStream(HPDF_Doc pdf, HPDF_BYTE* buf, HPDF_UINT32* size) {
    return hp.ReadFromStream(pdf, buf, size);
}

}  // extern "C"
