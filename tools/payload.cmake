# The installation payload: what `kwell --init` lays out, gathered in
# ${PAYLOAD} (build/share/kwell) beside the programs.  Its top level holds
# kwell.ini and one folder per folder of drive C (FORMS, DATA, ...).
#
# - data/kwell.ini becomes ${PAYLOAD}/kwell.ini.
# - A folder of data/ named like a drive C folder (any case: data/forms,
#   data/pak) is copied to the upper-case folder (${PAYLOAD}/FORMS, ...).
#   Other folders of data/ (help/, reports/: sources of generated files)
#   are not copied.
# - Every other tools/*.cmake is a fragment that makes further payload
#   files (FORM.HLP, sample reports) into ${PAYLOAD}/<FOLDER>/; each custom
#   target a fragment adds becomes part of the `payload` target, so a
#   fragment needs nothing from this file but ${PAYLOAD}.
#
# The `kwell` target depends on `payload`, and so does everything that runs
# kwell.  This file also gives kwell its version strings: the project
# version, and the release version of the release version file.

set(KW_DATA ${CMAKE_SOURCE_DIR}/data)
set(KW_PAYLOAD_FOLDERS FORMS DATA DEFAULT DOCS PICS ADDEND TEXT PAK COMPS COPY ARCHIVE PRINTOUT)
set(kw_payload_files)

function(kw_payload_copy from to)
  add_custom_command(OUTPUT ${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${to}
    DEPENDS ${from}
    COMMENT "payload: ${to}" VERBATIM)
  set(kw_payload_files ${kw_payload_files} ${to} PARENT_SCOPE)
endfunction()

kw_payload_copy(${KW_DATA}/kwell.ini ${PAYLOAD}/kwell.ini)

file(GLOB kw_data_entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${KW_DATA}/*)
foreach(entry ${kw_data_entries})
  get_filename_component(name ${entry} NAME)
  string(TOUPPER ${name} folder)
  if(IS_DIRECTORY ${entry} AND folder IN_LIST KW_PAYLOAD_FOLDERS)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${entry}/*)
    foreach(f ${files})
      file(RELATIVE_PATH rel ${entry} ${f})
      kw_payload_copy(${f} ${PAYLOAD}/${folder}/${rel})
    endforeach()
  endif()
endforeach()

add_custom_target(payload DEPENDS ${kw_payload_files})
add_dependencies(kwell payload)
# Where a kwell that is neither installed nor in the build tree's bin/ finds
# the payload (an installed kwell finds ../share/kwell first).
set_property(SOURCE ${CMAKE_SOURCE_DIR}/kwell/install.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  KWELL_BUILD_PAYLOAD="${PAYLOAD}")

# The fragments of the other build tools.
get_property(kw_targets_before DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
file(GLOB kw_fragments CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cmake)
list(REMOVE_ITEM kw_fragments ${CMAKE_CURRENT_LIST_FILE})
foreach(fragment ${kw_fragments})
  include(${fragment})
endforeach()
get_property(kw_targets_after DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
foreach(t ${kw_targets_after})
  if(NOT t IN_LIST kw_targets_before AND NOT t STREQUAL payload)
    get_target_property(kw_type ${t} TYPE)
    if(kw_type STREQUAL "UTILITY")
      add_dependencies(payload ${t})
    endif()
  endif()
endforeach()

# The release version, read from the release version file as the programs
# read it: after the Ctrl-Z byte and the "1", seven lines are skipped (the
# rest of the "1" line is the first of them) and the eighth is the version.
set(KW_VERSION_FILE ${KW_DATA}/forms/704_MAP.FMI)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KW_VERSION_FILE})
file(READ ${KW_VERSION_FILE} kw_fmi)
string(ASCII 26 kw_ctrl_z)
string(FIND "${kw_fmi}" "${kw_ctrl_z}1" kw_at)
if(kw_at LESS 0)
  message(FATAL_ERROR "${KW_VERSION_FILE}: no Ctrl-Z followed by \"1\"")
endif()
math(EXPR kw_at "${kw_at} + 2")
string(SUBSTRING "${kw_fmi}" ${kw_at} -1 kw_fmi)
string(REPLACE "\r" "" kw_fmi "${kw_fmi}")
string(REPLACE "\n" ";" kw_lines "${kw_fmi}")
list(LENGTH kw_lines kw_count)
if(kw_count LESS 8)
  message(FATAL_ERROR "${KW_VERSION_FILE}: the release version line is missing")
endif()
list(GET kw_lines 7 KW_RELEASE)
string(STRIP "${KW_RELEASE}" KW_RELEASE)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/kwell/version.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  KWELL_VERSION="${PROJECT_VERSION}" KWELL_RELEASE="${KW_RELEASE}")
