# Warnings on our own code: -Wall -Wextra on every target the build makes in
# the folders named, errors too with TRV_WERROR (CI turns it on; a user's
# compiler may know warnings ours does not, and should not stop the build).
# Third-party headers come in as system headers and stay quiet.
option(TRV_WERROR "Treat warnings in our own code as errors" OFF)
set(TRV_WARNINGS -Wall -Wextra)
if(TRV_WERROR)
  list(APPEND TRV_WARNINGS -Werror)
endif()

# trv_warnings_below(<folder>...)
# Every compiled target made in each folder and the folders below it. Call it
# once the folders have been added, so that no target made later is missed; a
# folder the build left out (bench/ without TRV_BUILD_BENCH) is passed over.
function(trv_warnings_below)
  get_property(added DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  set(pending "")
  foreach(dir ${ARGN})
    get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    if(dir IN_LIST added)
      list(APPEND pending ${dir})
    endif()
  endforeach()
  while(pending)
    list(POP_FRONT pending dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        continue()
      endif()
      # A flag the folder already gives is not given twice.
      get_target_property(own ${t} COMPILE_OPTIONS)
      foreach(flag ${TRV_WARNINGS})
        if(NOT flag IN_LIST own)
          target_compile_options(${t} PRIVATE ${flag})
        endif()
      endforeach()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
  endwhile()
endfunction()
