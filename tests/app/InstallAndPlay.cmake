# Installs the game into a temporary prefix, checks that everything is where a Linux system
# expects it, and plays a level with the installed program from another folder: it must find its
# installed data by itself and win.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstallAndPlay.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

foreach(file bin/rayrunner bin/rayrunner_headless share/rayrunner/scenes/scenes.json
             share/rayrunner/scenes/level1.json share/rayrunner/icons/rayrunner.png
             share/applications/rayrunner.desktop share/icons/hicolor/512x512/apps/rayrunner.png
             share/doc/rayrunner/LICENSE share/doc/rayrunner/THIRD_PARTY_NOTICES
             share/doc/rayrunner/CHANGELOG.md)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the installed game has no ${file}")
  endif()
endforeach()
file(READ "${prefix}/share/applications/rayrunner.desktop" entry)
if(NOT entry MATCHES "\nExec=rayrunner\n" OR NOT entry MATCHES "\nIcon=rayrunner\n")
  message(FATAL_ERROR "the menu entry does not start the game with its icon:\n${entry}")
endif()

# From a folder without the game's data in it, so only the installed data can be found.
file(MAKE_DIRECTORY "${WORK_DIR}/elsewhere")
execute_process(
  COMMAND "${prefix}/bin/rayrunner_headless" --autoplay win --memory-preferences
          --report "${WORK_DIR}/report.jsonl"
  WORKING_DIRECTORY "${WORK_DIR}/elsewhere"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${result}):\n${output}")
endif()
string(FIND "${output}" "data: ${prefix}/share/rayrunner" found)
if(found LESS 0)
  message(FATAL_ERROR "the installed game did not play from its installed data:\n${output}")
endif()
file(READ "${WORK_DIR}/report.jsonl" report)
if(NOT report MATCHES "\"result\":\"win\"")
  message(FATAL_ERROR "the installed game did not win its level: ${report}")
endif()
message(STATUS "installed game's report: ${report}")
