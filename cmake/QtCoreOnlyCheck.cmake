# cmake -DREADELF=<readelf> -P QtCoreOnlyCheck.cmake <program>...
#
# Fails when one of the programs needs QtGui or QtWidgets: fixwatch's core,
# controller and headless decoder are QtCore only, and a widget library that
# creeps into them (a link or an include of the window's code) shows up as a
# NEEDED entry of every program built on them. Each program must need QtCore,
# so a program that is not what it seems (not dynamically linked, not built
# on Qt) fails too, instead of passing for want of entries.
if(NOT READELF)
    message(FATAL_ERROR "QtCoreOnlyCheck.cmake: READELF is not set")
endif()

set(programs)
set(collect FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
    if(collect)
        list(APPEND programs "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} MATCHES "QtCoreOnlyCheck\\.cmake$")
        set(collect TRUE)
    endif()
endforeach()
if(NOT programs)
    message(FATAL_ERROR "QtCoreOnlyCheck.cmake: no program to check")
endif()

set(failures)
foreach(program IN LISTS programs)
    execute_process(COMMAND ${READELF} -d ${program}
        RESULT_VARIABLE status OUTPUT_VARIABLE dynamic ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        list(APPEND failures "${program}: readelf failed: ${error}")
        continue()
    endif()
    string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entries "${dynamic}")
    set(needed)
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE ".*\\[([^]]+)\\]$" "\\1" library "${entry}")
        list(APPEND needed "${library}")
    endforeach()
    if(NOT needed MATCHES "libQt6Core\\.so")
        list(APPEND failures "${program}: does not need libQt6Core (needs: ${needed})")
    endif()
    foreach(library IN LISTS needed)
        if(library MATCHES "^libQt6(Gui|Widgets|OpenGL|OpenGLWidgets)\\.so")
            list(APPEND failures "${program} needs ${library}")
        endif()
    endforeach()
    list(LENGTH needed count)
    message(STATUS "${program}: ${count} libraries, none of QtGui or QtWidgets")
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "fixwatch's core links more than QtCore:\n  ${text}")
endif()
