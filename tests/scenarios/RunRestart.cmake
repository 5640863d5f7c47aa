# Runs the scenarios of one folder in name order, each in a process of its own, on one save
# folder that starts empty: a player closing the game and opening it again.
#   cmake -DGORRAK=exe -DDIR=folder -DSAVE=save-folder -P RunRestart.cmake
file(REMOVE_RECURSE ${SAVE})
file(MAKE_DIRECTORY ${SAVE})
file(GLOB scripts ${DIR}/*.scn)
list(SORT scripts)
foreach(script ${scripts})
  execute_process(COMMAND ${GORRAK} --headless --script ${script} --save ${SAVE} RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${script} exited ${code}")
  endif()
endforeach()
