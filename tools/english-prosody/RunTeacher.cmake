# Runs the teacher: festival in batch mode over teacher.scm and the
# sentences' calls, its output into OUT; a failing festival fails the build.
#   cmake -DFESTIVAL=festival -DSCRIPT=teacher.scm -DINPUT=sentences.scm -DOUT=teacher.txt -P RunTeacher.cmake
execute_process(COMMAND ${FESTIVAL} --batch ${SCRIPT} ${INPUT}
  OUTPUT_FILE ${OUT} ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "festival failed (${status}): ${errors}")
endif()
