# The direction of the includes between the source folders: the emulated
# machine never includes the host's services, the window, the automation or the
# program's assembly; the host includes no device of the machine (only core's
# interfaces and pc's hardware it stands in front of); the window and the
# automation never include the program's assembly, nor the automation the window.
# Checked when the build is configured, and by the test IncludeDirection; run
# with -P (and -DSOURCE_DIR=...), this same file does the check.
set(APPLE2_INCLUDE_RULES
  "core chips video io cards config debugger pc console state: host window automation app"
  "host: cards config debugger io video chips state window automation app"
  "automation: window app"
  "window: app")

function(apple2_check_include_direction source_dir)
  set(violations)
  foreach(rule ${APPLE2_INCLUDE_RULES})
    string(REGEX MATCH "^([^:]*):(.*)$" matched "${rule}")
    separate_arguments(folders UNIX_COMMAND "${CMAKE_MATCH_1}")
    separate_arguments(forbidden UNIX_COMMAND "${CMAKE_MATCH_2}")
    list(JOIN forbidden "|" alternatives)
    foreach(folder ${folders})
      file(GLOB_RECURSE files ${source_dir}/${folder}/*.cpp ${source_dir}/${folder}/*.h)
      foreach(file ${files})
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${alternatives})/")
        foreach(line ${lines})
          file(RELATIVE_PATH name ${source_dir} ${file})
          string(STRIP "${line}" line)
          list(APPEND violations "${name}: ${line}")
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "includes against the direction of the folders:\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  apple2_check_include_direction(${SOURCE_DIR})
  return()
endif()

apple2_check_include_direction(${CMAKE_SOURCE_DIR})
# The test runs the check on the tree as it is then, after any edit since the
# last configure.
set(APPLE2_INCLUDE_DIRECTION_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
cmake_language(DEFER CALL add_test NAME IncludeDirection
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${APPLE2_INCLUDE_DIRECTION_SCRIPT})
