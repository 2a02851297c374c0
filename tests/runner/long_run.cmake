# One long run of a bundled scene with its script, as a test: the program
# must play every frame and exit 0, with nothing from a sanitizer on
# standard error. Called by CTest as
#   cmake -DKESTRUNE=prog -DDATA=dir -DSCENE=index [-DSCRIPT=file]
#         -DSECONDS=s -DFPS=f -DWORK=dir -P long_run.cmake
# WORK is emptied first: the run's preference store and its output live
# there, so one run never sees another's stored state.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(args --data-root "${DATA}" --data-dir "${WORK}/data" --scene "${SCENE}" --seconds "${SECONDS}" --fps "${FPS}")
if(SCRIPT)
  list(APPEND args --script "${SCRIPT}")
endif()
execute_process(COMMAND "${KESTRUNE}" ${args}
  OUTPUT_FILE "${WORK}/stdout.log" ERROR_FILE "${WORK}/stderr.log" RESULT_VARIABLE code)
file(READ "${WORK}/stderr.log" err)
file(STRINGS "${WORK}/stdout.log" ran REGEX "^Ran [0-9]+ frames")
math(EXPR frames "${SECONDS} * ${FPS}")
if(NOT code STREQUAL "0" OR err MATCHES "runtime error|Sanitizer|LeakSanitizer" OR NOT ran MATCHES "^Ran ${frames} frames")
  file(STRINGS "${WORK}/stdout.log" tail)
  list(LENGTH tail count)
  if(count GREATER 20)
    math(EXPR from "${count} - 20")
    list(SUBLIST tail ${from} 20 tail)
  endif()
  list(JOIN tail "\n" tail)
  message(FATAL_ERROR "kestrune ${args}: exit ${code}, expected 'Ran ${frames} frames'\n"
                      "-- last lines of standard output:\n${tail}\n-- standard error:\n${err}")
endif()
message(STATUS "${ran}")
