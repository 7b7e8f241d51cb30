# Keeps the UI's layers apart: a kit file includes only the kit and the theme, and
# a shared app piece neither reaches up into the screens or the stations nor reads
# the app's state (its owner hands it facts).
#   cmake -DSRC=<src folder> -P layering.cmake
function(check_includes folder allowed forbidden)
  file(GLOB_RECURSE files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "${allowed}" OR line MATCHES "${forbidden}")
        message(SEND_ERROR "${file}: ${line}")
      endif()
    endforeach()
  endforeach()
endfunction()

check_includes(kit "^#include \"(kit|theme)/" "^$")
check_includes(theme "^#include \"theme/" "^$")
check_includes(widgets "^#include \"(json|kit|theme|models|services|widgets)/" "services/app_state")
