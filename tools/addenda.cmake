# The demo addenda of the installation: tools/mkaddendum writes them at
# build time from their readable sources, data/addenda/*.txt, into the
# payload: ${PAYLOAD}/DEFAULT/DEFAULTS.70A (the boilerplate every new report
# starts its addendum with) and ${PAYLOAD}/ADDEND/SAMPLE.70A (the sample
# report's addendum).  Included by tools/payload.cmake; self-contained apart
# from PAYLOAD, which the top-level CMakeLists.txt sets.

get_filename_component(KW_ADDENDA_TREE ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
add_executable(mkaddendum ${KW_ADDENDA_TREE}/tools/mkaddendum.cpp)
target_link_libraries(mkaddendum PRIVATE forment_core)
set_target_properties(mkaddendum PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# Each demo addendum: its source in data/addenda and where it goes (the
# report extension 704 with its last character "A").
set(KW_DEMO_ADDENDA
  defaults DEFAULT/DEFAULTS.70A
  sample ADDEND/SAMPLE.70A)
set(KW_ADDENDA_FILES)
while(KW_DEMO_ADDENDA)
  list(POP_FRONT KW_DEMO_ADDENDA kw_source kw_output)
  set(kw_source ${KW_ADDENDA_TREE}/data/addenda/${kw_source}.txt)
  set(kw_output ${PAYLOAD}/${kw_output})
  add_custom_command(OUTPUT ${kw_output}
    COMMAND mkaddendum ${kw_source} ${kw_output}
    DEPENDS mkaddendum ${kw_source}
    COMMENT "Writing the demo addendum ${kw_output}"
    VERBATIM)
  list(APPEND KW_ADDENDA_FILES ${kw_output})
endwhile()
add_custom_target(demo_addenda ALL DEPENDS ${KW_ADDENDA_FILES})
