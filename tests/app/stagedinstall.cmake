# Installs the build twice with stand-ins for the desktop's cache updaters on PATH: a staged
# install (DESTDIR) must leave the caches alone, a plain one refreshes those under its prefix.
# Run as: cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -P stagedinstall.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
set(fakes "${WORK_DIR}/bin")
set(calls "${WORK_DIR}/calls.log")
foreach(updater update-mime-database update-desktop-database)
    file(WRITE "${fakes}/${updater}" "#!/bin/sh\necho \"${updater} $*\" >> \"${calls}\"\n")
    file(CHMOD "${fakes}/${updater}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
set(ENV{PATH} "${fakes}:$ENV{PATH}")
set(prefix "${WORK_DIR}/prefix")

function(install_build)
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                    RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "install failed: ${result}")
    endif()
endfunction()

set(ENV{DESTDIR} "${WORK_DIR}/stage")
install_build()
if(NOT EXISTS "${WORK_DIR}/stage${prefix}/share/mime/packages/korvalo-performances.xml")
    message(FATAL_ERROR "the staged install did not place the file type")
endif()
if(EXISTS "${calls}")
    file(READ "${calls}" ran)
    message(FATAL_ERROR "a staged install refreshed the caches outside its stage:\n${ran}")
endif()

foreach(icon icons/hicolor/scalable/apps/korvalo.svg icons/hicolor/32x32/apps/korvalo.png)
    if(NOT EXISTS "${WORK_DIR}/stage${prefix}/share/${icon}")
        message(FATAL_ERROR "the staged install did not place the icon ${icon}")
    endif()
endforeach()

unset(ENV{DESTDIR})
install_build()
file(READ "${calls}" ran)
foreach(expected "update-mime-database ${prefix}/share/mime" "update-desktop-database ${prefix}/share/applications")
    string(FIND "${ran}" "${expected}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "a plain install did not run \"${expected}\":\n${ran}")
    endif()
endforeach()
