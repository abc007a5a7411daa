# cmake -DPROGRAM=<program> -DPAGE=<name>.1.gz -P ManPage.cmake: the
# program's --man, compressed as man pages are installed.
execute_process(COMMAND ${PROGRAM} --man
                COMMAND gzip -9n
                OUTPUT_FILE ${PAGE}
                RESULTS_VARIABLE results)
foreach(result IN LISTS results)
  if(NOT result EQUAL 0)
    file(REMOVE ${PAGE})
    message(FATAL_ERROR "${PROGRAM} --man | gzip failed: ${results}")
  endif()
endforeach()
