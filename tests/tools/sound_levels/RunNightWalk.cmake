# Records a scenario's sound headless (the night walk, the whole story) and measures it: every
# whole second's RMS above the floor (the night is never silent), no sample at full scale.
#   cmake -DGORRAK=exe -DLEVELS=exe -DSCRIPT=night_walk.scn -DOUT=capture.raw [-DEMULATOR=node]
#     -P RunNightWalk.cmake
# (EMULATOR runs the measuring program where it is not native: node, on the web build.)
separate_arguments(GORRAK_COMMAND UNIX_COMMAND "${GORRAK}")
separate_arguments(EMULATOR_COMMAND UNIX_COMMAND "${EMULATOR}")
execute_process(COMMAND ${GORRAK_COMMAND} --headless --script ${SCRIPT} --record-sound ${OUT} RESULT_VARIABLE walked)
if(NOT walked EQUAL 0)
  message(FATAL_ERROR "the walk exited ${walked}")
endif()
execute_process(COMMAND ${EMULATOR_COMMAND} ${LEVELS} ${OUT} --floor -50 RESULT_VARIABLE measured)
if(NOT measured EQUAL 0)
  message(FATAL_ERROR "the walk's sound fails its levels (exit ${measured})")
endif()
