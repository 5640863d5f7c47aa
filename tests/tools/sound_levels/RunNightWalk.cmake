# Records the night walk's sound headless and measures it: every whole second's RMS above the
# floor (the night is never silent), no sample at full scale.
#   cmake -DGORRAK=exe -DLEVELS=exe -DSCRIPT=night_walk.scn -DOUT=capture.raw -P RunNightWalk.cmake
execute_process(COMMAND ${GORRAK} --headless --script ${SCRIPT} --record-sound ${OUT} RESULT_VARIABLE walked)
if(NOT walked EQUAL 0)
  message(FATAL_ERROR "the walk exited ${walked}")
endif()
execute_process(COMMAND ${LEVELS} ${OUT} --floor -50 RESULT_VARIABLE measured)
if(NOT measured EQUAL 0)
  message(FATAL_ERROR "the walk's sound fails its levels (exit ${measured})")
endif()
