# Installs the build into a temporary prefix and runs the installed pelkaro
# in batch mode on the Cu-O-Cl transport job: the installed program must
# find the installed orvex beside itself (the PATH holds none) and the
# element table must lie where the program looks for it.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DSCRATCH=... -P install_test.cmake
foreach(var BUILD_DIR SOURCE_DIR SCRATCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(prefix ${SCRATCH}/prefix)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/data ${SCRATCH}/work)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(file bin/orvex bin/pelkaro share/pelkaro/pse.pse)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(COPY ${SOURCE_DIR}/examples/cu-o-cl.dat ${SOURCE_DIR}/examples/cu-o-cl-transport.jjb
     DESTINATION ${SCRATCH}/data)
execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=/usr/bin:/bin --unset=DISPLAY
                        ${prefix}/bin/pelkaro --batch ${SCRATCH}/data/cu-o-cl-transport.jjb
                WORKING_DIRECTORY ${SCRATCH}/work
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installed pelkaro --batch failed (${rc}):\n${out}\n${err}")
endif()
if(NOT EXISTS ${SCRATCH}/data/cu-o-cl.tra)
  message(FATAL_ERROR "no cu-o-cl.tra next to the data file:\n${out}\n${err}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
