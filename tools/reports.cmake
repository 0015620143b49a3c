# The demo reports of the installation: tools/mkreport writes them at build
# time from their readable sources, data/reports/*.txt, into the payload:
# ${PAYLOAD}/DATA/SAMPLE.704 (a complete appraisal to try the programs on)
# and ${PAYLOAD}/DEFAULT/DEFAULTS.704 (the values an appraiser keeps from
# report to report).  Included by tools/payload.cmake; self-contained apart
# from PAYLOAD, which the top-level CMakeLists.txt sets.

get_filename_component(KW_REPORTS_TREE ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
add_executable(mkreport ${KW_REPORTS_TREE}/tools/mkreport.cpp)
target_link_libraries(mkreport PRIVATE report form kwlib kwell_core)
set_target_properties(mkreport PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# The custom page's definition goes in first, so that the sample's custom
# values are checked against the widths the installation gives them.
set(KW_FORMDEF ${KW_REPORTS_TREE}/data/forms/704.FRM)
# Each demo report: its source in data/reports and where it goes.
set(KW_DEMO_REPORTS
  sample DATA/SAMPLE.704
  defaults DEFAULT/DEFAULTS.704)
set(KW_DEMO_FILES)
while(KW_DEMO_REPORTS)
  list(POP_FRONT KW_DEMO_REPORTS kw_source kw_output)
  set(kw_source ${KW_REPORTS_TREE}/data/reports/${kw_source}.txt)
  set(kw_output ${PAYLOAD}/${kw_output})
  add_custom_command(OUTPUT ${kw_output}
    COMMAND mkreport --config ${KW_REPORTS_TREE}/data/kwell.ini
            --forms ${KW_REPORTS_TREE}/data/forms ${kw_source} ${kw_output}
    DEPENDS mkreport ${kw_source} ${KW_FORMDEF} ${KW_REPORTS_TREE}/data/kwell.ini
    COMMENT "Writing the demo report ${kw_output}"
    VERBATIM)
  list(APPEND KW_DEMO_FILES ${kw_output})
endwhile()
add_custom_target(demo_reports ALL DEPENDS ${KW_DEMO_FILES})
