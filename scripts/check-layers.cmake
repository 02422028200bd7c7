# Fails when an include in src/ runs against the layer order:
#
#   core < setup < register < competition < reports < {scoreboard, weighin, exchange} < app
#
# A file may include its own subsystem and any lower one; subsystems on the
# same level never include each other. GUI-free files (outside a gui/ folder)
# never include a gui/ header.
#
#   cmake -DSRC=<path to src> -P check-layers.cmake
if(NOT SRC)
  message(FATAL_ERROR "SRC not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

set(rang_core 0)
set(rang_setup 1)
set(rang_register 2)
set(rang_competition 3)
set(rang_reports 4)
set(rang_scoreboard 5)
set(rang_weighin 5)
set(rang_exchange 5)
set(rang_app 6)

file(GLOB_RECURSE dateien RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(SORT dateien)
set(fehler 0)
foreach(datei IN LISTS dateien)
  string(REGEX MATCH "^[a-z]+" von "${datei}")
  if(NOT DEFINED rang_${von})
    message(SEND_ERROR "${datei}: folder '${von}' has no place in the layer order")
    math(EXPR fehler "${fehler} + 1")
    continue()
  endif()
  set(von_gui FALSE)
  if(datei MATCHES "/gui/")
    set(von_gui TRUE)
  endif()
  file(STRINGS "${SRC}/${datei}" zeilen REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(zeile IN LISTS zeilen)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*$" "\\1" ziel "${zeile}")
    if(NOT ziel MATCHES "/")
      continue() # a header next to the file
    endif()
    string(REGEX MATCH "^[a-z]+" nach "${ziel}")
    if(NOT DEFINED rang_${nach})
      continue() # not one of ours
    endif()
    if(ziel MATCHES "/gui/" AND NOT von_gui AND NOT von STREQUAL "app")
      message(SEND_ERROR "${datei}: GUI-free file includes the window header ${ziel}")
      math(EXPR fehler "${fehler} + 1")
    endif()
    if(von STREQUAL nach)
      continue()
    endif()
    if(rang_${nach} GREATER_EQUAL rang_${von})
      message(SEND_ERROR "${datei}: ${von} must not include ${ziel} (${nach} is not below ${von})")
      math(EXPR fehler "${fehler} + 1")
    endif()
  endforeach()
endforeach()

if(fehler GREATER 0)
  message(FATAL_ERROR "${fehler} include(s) against the layer order")
endif()
list(LENGTH dateien n)
message(STATUS "layer order kept in ${n} files")
