# A short fuzz run for the test suite: builds the fuzz target in its own
# clang build tree (once; later runs only rebuild what changed) and lets it
# run for a few seconds from the test files.
# -DQUELLE=<source> -DZIEL=<build tree> -DCLANG=<clang++> -DKORPUS=<seed folder> -DSEKUNDEN=<n>
# optional: -DFUZZZIEL=<target> (fuzz_transferdatei), -DKORPUS2=<second seed folder>,
# -DWOERTER=<dictionary> (transfer.dict for the transfer target, else none)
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
if(NOT DEFINED FUZZZIEL)
  set(FUZZZIEL fuzz_transferdatei)
endif()
# Findings (crash-…, slow-unit-…) go to the build tree, never into the sources.
set(optionen -timeout=10 -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 -artifact_prefix=${ZIEL}/)
if(DEFINED WOERTER)
  list(APPEND optionen -dict=${WOERTER})
elseif(FUZZZIEL STREQUAL "fuzz_transferdatei")
  list(APPEND optionen -dict=${QUELLE}/fuzz/transfer.dict)
endif()
set(saaten "${KORPUS}")
if(DEFINED KORPUS2)
  list(APPEND saaten "${KORPUS2}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build "${ZIEL}" --target ${FUZZZIEL} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Fuzz-Ziel nicht gebaut")
endif()

# New inputs go to a scratch corpus; the seeds stay untouched.
set(arbeit "${ZIEL}/korpus_${FUZZZIEL}")
file(MAKE_DIRECTORY "${arbeit}")
execute_process(
  COMMAND "${ZIEL}/fuzz/${FUZZZIEL}" "${arbeit}" ${saaten} -max_total_time=${SEKUNDEN} ${optionen}
  WORKING_DIRECTORY "${ZIEL}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Der Fuzzer hat einen Fehler gefunden (Exit ${rc}); die Eingabe liegt in ${ZIEL}")
endif()
