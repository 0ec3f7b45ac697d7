# Runs veldrix-run over every case and compares its output with NAME.expected.
file(GLOB cases ${CASES}/*.txt)
file(MAKE_DIRECTORY ${OUT})
set(failed "")
foreach(case ${cases})
  get_filename_component(name ${case} NAME_WE)
  set(args ${case})
  if(EXISTS ${CASES}/${name}.answers)
    list(APPEND args --answers ${CASES}/${name}.answers)
  endif()
  if(EXISTS ${CASES}/${name}.options)
    file(STRINGS ${CASES}/${name}.options opts)
    separate_arguments(opts UNIX_COMMAND "${opts}")
    list(APPEND args ${opts})
  endif()
  # Each case in a folder of its own for the files it writes.
  file(REMOVE_RECURSE ${OUT}/${name}.work)
  file(MAKE_DIRECTORY ${OUT}/${name}.work)
  execute_process(COMMAND ${RUNNER} ${args}
    WORKING_DIRECTORY ${OUT}/${name}.work
    OUTPUT_FILE ${OUT}/${name}.out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(APPEND failed "${name} (exit ${rc})")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${OUT}/${name}.out ${CASES}/${name}.expected RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    list(APPEND failed ${name})
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "golden files differ: ${failed} (outputs in ${OUT})")
endif()

# The graphic comes out as a PNG picture.
set(png ${OUT}/graphic.png)
file(REMOVE ${png})
execute_process(COMMAND ${RUNNER} ${CASES}/line_kinds.txt --graphic ${png}
  OUTPUT_QUIET RESULT_VARIABLE rc)
file(READ ${png} head LIMIT 8 HEX)
if(NOT rc EQUAL 0 OR NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "veldrix-run --graphic wrote no PNG (exit ${rc})")
endif()
