# Checks of the help compiler, run by CTest as `cmake -P` (see tools/help.cmake;
# kept out of tools/ itself, whose *.cmake files are build fragments):
#   -DHELPC=path of helpc  -DWORK=scratch folder  -DCASE=compile | errors
# "compile" builds two tiny pages and reads the bytes back one by one against
# values written here by hand (code page 437 bytes, colour numbers, padding,
# the zero header); it also checks --check and that --dump gives a source that
# compiles to the same file.  "errors" feeds bad sources and wants a non-zero
# exit, a FILE:LINE:COLUMN message and no help file left behind.

cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(fail)
  string(JOIN "" msg ${ARGN})
  message(FATAL_ERROR "${msg}")
endfunction()

# run(result stdout stderr args...): helpc with the arguments.
function(run res out err)
  execute_process(COMMAND ${HELPC} ${ARGN} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${res} "${r}" PARENT_SCOPE)
  set(${out} "${o}" PARENT_SCOPE)
  set(${err} "${e}" PARENT_SCOPE)
endfunction()

# rows(var n): n blank screen rows.
function(rows var n)
  string(REPEAT ":\n" ${n} text)
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

if(CASE STREQUAL "compile")
  file(MAKE_DIRECTORY ${WORK}/src)
  rows(blank21 21)
  string(REPEAT "x" 80 full)
  string(REPEAT " " 79 pad79)
  # Page 0: its own default and frame colours, marks on a box character, a
  # letter and an accented letter; a row of exactly 80 columns at the bottom.
  file(WRITE ${WORK}/src/page00.txt
    "# tiny page\ndefault 4\nframe 2\n\n"
    ":┌─┐ AB é°\n"
    "@a   7  f\n"
    ":\n"
    ":│\n@0\n"
    "${blank21}"
    ":${full}\n@${pad79}F\n")
  # Page 1: the library's colours when nothing is said.
  rows(blank24 24)
  file(WRITE ${WORK}/src/page01.txt ":┌Z\n${blank24}")
  run(r o e -o ${WORK}/out.hlp ${WORK}/src/page00.txt ${WORK}/src/page01.txt)
  if(NOT r EQUAL 0)
    fail("compile failed: " "${e}")
  endif()

  file(READ ${WORK}/out.hlp hex HEX)
  string(LENGTH "${hex}" n)
  if(NOT n EQUAL 16032)  # two records of 4008 bytes, two hex digits a byte
    fail("size is " ${n} " hex digits, want 16032")
  endif()
  string(SUBSTRING "${hex}" 0 16 header)
  if(NOT header STREQUAL "0000000000000000")
    fail("header of page 0 is " ${header})
  endif()

  # cell(page row col char colour): the two bytes of one cell.
  function(cell page row col want_ch want_colour)
    math(EXPR off "(${page} * 4008 + 8 + (${row} * 80 + ${col}) * 2) * 2")
    string(SUBSTRING "${hex}" ${off} 4 got)
    if(NOT got STREQUAL "${want_ch}${want_colour}")
      fail("page " ${page} " row " ${row} " column " ${col} ": got " ${got}
           ", want " ${want_ch} ${want_colour})
    endif()
  endfunction()
  cell(0 0 0 da 0a)   # box character, its colour marked (a = 10)
  cell(0 0 1 c4 02)   # box character without a mark: the frame colour
  cell(0 0 2 bf 02)
  cell(0 0 3 20 04)   # blank: the default colour
  cell(0 0 4 41 07)   # marked 7
  cell(0 0 5 42 04)
  cell(0 0 7 82 0f)   # e acute is 0x82 in code page 437, marked f = 15
  cell(0 0 8 f8 04)   # the degree sign is 0xF8
  cell(0 0 79 20 04)  # short rows are padded with blanks
  cell(0 1 0 20 04)   # an empty row
  cell(0 2 0 b3 00)   # colour 0 marked on a box character
  cell(0 24 0 78 04)
  cell(0 24 79 78 0f) # an upper-case mark, in the last column
  cell(1 0 0 da 03)   # page 1: frame colour 3 ...
  cell(1 0 1 5a 0b)   # ... and background 11 when the page says nothing
  cell(1 24 79 20 0b)

  # --check: the file matches its sources, and not other ones.
  run(r o e --check ${WORK}/out.hlp ${WORK}/src/page00.txt ${WORK}/src/page01.txt)
  if(NOT r EQUAL 0)
    fail("--check refused the file it was compiled from: " "${e}")
  endif()
  file(MAKE_DIRECTORY ${WORK}/other)
  file(READ ${WORK}/src/page00.txt text)
  string(REPLACE " AB " " QB " text "${text}")
  file(WRITE ${WORK}/other/page00.txt "${text}")
  run(r o e --check ${WORK}/out.hlp ${WORK}/other/page00.txt ${WORK}/src/page01.txt)
  if(r EQUAL 0 OR NOT e MATCHES "page 0 row 0 column 4: character byte is 0x41")
    fail("--check missed a changed character: " "${e}")
  endif()
  run(r o e --check ${WORK}/out.hlp ${WORK}/src/page00.txt)
  if(r EQUAL 0 OR NOT e MATCHES "holds 2 pages, the sources give 1")
    fail("--check missed a missing page: " "${e}")
  endif()

  # --dump gives sources that compile to the very same bytes.
  file(MAKE_DIRECTORY ${WORK}/dump)
  foreach(p 0 1)
    execute_process(COMMAND ${HELPC} --dump ${WORK}/out.hlp ${p}
                    OUTPUT_FILE ${WORK}/dump/page0${p}.txt RESULT_VARIABLE r)
    if(NOT r EQUAL 0)
      fail("--dump of page " ${p} " failed")
    endif()
  endforeach()
  run(r o e -o ${WORK}/again.hlp ${WORK}/dump/page00.txt ${WORK}/dump/page01.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/out.hlp ${WORK}/again.hlp
                  RESULT_VARIABLE same)
  if(NOT r EQUAL 0 OR NOT same EQUAL 0)
    fail("the dumped pages do not compile back to the same file: " "${e}")
  endif()
  run(r o e --dump ${WORK}/out.hlp 2)
  if(r EQUAL 0 OR NOT e MATCHES "no page 2")
    fail("--dump of a page beyond the end did not fail")
  endif()

elseif(CASE STREQUAL "errors")
  rows(r24 24)
  rows(r25 25)
  string(REPEAT "x" 81 wide)
  # Each case: a name, the source, and the message it must give.
  string(ASCII 224 128 128 overlong)  # a blank written in three bytes: not valid UTF-8
  set(names too_many too_few wide_row bad_mark no_cp437 tab bad_utf8 orphan_mark bad_setting
            unknown_setting late_setting)
  set(src_too_many "${r25}:\n")
  set(msg_too_many "page00.txt:26:1: error: more than 25 rows")
  set(src_too_few "${r24}")
  set(msg_too_few "page00.txt:24:1: error: page has 24 rows")
  set(src_wide_row ":${wide}\n${r24}")
  set(msg_wide_row "page00.txt:1:82: error: row is 81 columns wide")
  set(src_bad_mark ":AB\n@ g\n${r24}")
  set(msg_bad_mark "page00.txt:2:3: error: bad colour mark U.0067 'g'")
  set(src_no_cp437 ":A✓\n${r24}")
  set(msg_no_cp437 "page00.txt:1:3: error: character U.2713 '✓' has no code page 437 form")
  set(src_tab ":\tA\n${r24}")
  set(msg_tab "page00.txt:1:2: error: tab character")
  set(src_bad_utf8 ":A${overlong}\n${r24}")
  set(msg_bad_utf8 "page00.txt:1:3: error: not valid UTF-8")
  set(src_orphan_mark "@1\n${r25}")
  set(msg_orphan_mark "page00.txt:1:1: error: colour row without a text row")
  set(src_bad_setting "default 16\n${r25}")
  set(msg_bad_setting "page00.txt:1:9: error: default takes a colour number from 0 to 15")
  set(src_unknown_setting "colour 3\n${r25}")
  set(msg_unknown_setting "page00.txt:1:1: error: unknown setting")
  set(src_late_setting ":\nframe 3\n${r24}")
  set(msg_late_setting "page00.txt:2:1: error: page lines start with")
  foreach(c ${names})
    file(MAKE_DIRECTORY ${WORK}/${c})
    file(WRITE ${WORK}/${c}/page00.txt "${src_${c}}")
    run(r o e -o ${WORK}/${c}/out.hlp ${WORK}/${c}/page00.txt)
    if(r EQUAL 0)
      fail(${c} ": helpc accepted the bad source")
    endif()
    if(NOT e MATCHES "${msg_${c}}")
      fail(${c} ": want a message like '" "${msg_${c}}" "', got: " "${e}")
    endif()
    if(EXISTS ${WORK}/${c}/out.hlp OR EXISTS ${WORK}/${c}/out.hlp.tmp)
      fail(${c} ": a help file was written in spite of the error")
    endif()
  endforeach()

  # The page numbers are the file names: a gap would shift every later page.
  file(MAKE_DIRECTORY ${WORK}/gap)
  file(WRITE ${WORK}/gap/page00.txt "${r25}")
  file(WRITE ${WORK}/gap/page02.txt "${r25}")
  run(r o e -o ${WORK}/gap/out.hlp ${WORK}/gap/page00.txt ${WORK}/gap/page02.txt)
  if(r EQUAL 0 OR NOT e MATCHES "page02.txt: error: page 1 must be named page01.txt")
    fail("gap: want the numbering refused, got: " "${e}")
  endif()

else()
  fail("unknown CASE '" "${CASE}" "'")
endif()
