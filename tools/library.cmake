# The demo library of the installation: tools/mklibrary writes a documents
# file of neighborhood comments for the neighborhood comment field (B-2-13)
# and a scraps file of stock sentences, at build time from their readable
# sources in data/library, into ${PAYLOAD}/DOCS.  Included by
# tools/payload.cmake; self-contained apart from PAYLOAD.

get_filename_component(KW_LIBRARY_TREE ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
add_executable(mklibrary ${KW_LIBRARY_TREE}/tools/mklibrary.cpp)
target_link_libraries(mklibrary PRIVATE forment_core)
set_target_properties(mklibrary PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# Each file: its source, where it goes, and the longest string it may hold
# (the width of the field its documents fill).
set(KW_LIBRARY_SOURCES
  neighborhood DOCS/B-2-13.70D 322
  scraps DOCS/SCRAP.70D 999)
set(KW_LIBRARY_FILES)
while(KW_LIBRARY_SOURCES)
  list(POP_FRONT KW_LIBRARY_SOURCES kw_source kw_output kw_max)
  set(kw_source ${KW_LIBRARY_TREE}/data/library/${kw_source}.txt)
  set(kw_output ${PAYLOAD}/${kw_output})
  add_custom_command(OUTPUT ${kw_output}
    COMMAND mklibrary --max ${kw_max} ${kw_source} ${kw_output}
    DEPENDS mklibrary ${kw_source}
    COMMENT "Writing the demo library file ${kw_output}"
    VERBATIM)
  list(APPEND KW_LIBRARY_FILES ${kw_output})
endwhile()
add_custom_target(demo_library ALL DEPENDS ${KW_LIBRARY_FILES})
