# A short fuzz run for the test suite: builds the fuzz target in its own
# clang build tree (once; later runs only rebuild what changed) and lets it
# run for a few seconds from the test files.
# -DQUELLE=<source> -DZIEL=<build tree> -DCLANG=<clang++> -DKORPUS=<seed folder> -DSEKUNDEN=<n>
foreach(v QUELLE ZIEL CLANG KORPUS SEKUNDEN)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} fehlt")
  endif()
endforeach()

if(NOT EXISTS "${ZIEL}/CMakeCache.txt")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${QUELLE}" -B "${ZIEL}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
            -DCMAKE_CXX_COMPILER=${CLANG} -DOBITRACK_FUZZ=ON
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Konfiguration des Fuzz-Baums fehlgeschlagen")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${ZIEL}" --target fuzz_transferdatei RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Fuzz-Ziel nicht gebaut")
endif()

# New inputs go to a scratch corpus; the seeds stay untouched.
set(arbeit "${ZIEL}/korpus")
file(MAKE_DIRECTORY "${arbeit}")
execute_process(
  COMMAND "${ZIEL}/fuzz/fuzz_transferdatei" "${arbeit}" "${KORPUS}" -max_total_time=${SEKUNDEN} -timeout=10
          -rss_limit_mb=2048 -max_len=16384 -dict=${QUELLE}/fuzz/transfer.dict -print_final_stats=1
  WORKING_DIRECTORY "${ZIEL}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Der Fuzzer hat einen Fehler gefunden (Exit ${rc}); die Eingabe liegt in ${ZIEL}")
endif()
