# Each layer of the core sees only the folders below it. Its include root is a folder of
# links to exactly those folders, so an include of a folder above fails to compile instead of
# slipping through review.
function(veltrano_include_root target scope)
    set(root "${CMAKE_BINARY_DIR}/include-roots/${target}")
    file(MAKE_DIRECTORY "${root}")
    foreach(folder IN LISTS ARGN)
        if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${folder}")
            message(FATAL_ERROR "${target}: there is no folder ${folder}")
        endif()
        if(NOT EXISTS "${root}/${folder}")
            file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}"
                 SYMBOLIC RESULT failure)
            if(failure)
                # Where no links can be made (Windows without developer mode) the folders
                # are seen whole; the Linux builds still hold the layers.
                message(STATUS "${target}: no include root of its own (${failure})")
                target_include_directories(${target} ${scope} "${PROJECT_SOURCE_DIR}")
                return()
            endif()
        endif()
    endforeach()
    target_include_directories(${target} ${scope} "${root}")
endfunction()
