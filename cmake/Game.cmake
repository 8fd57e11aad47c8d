# The game library over world/ economy/ actors/ progression/ interface/ services/ devtools/.
# Each folder keeps one area of the game; shared test fixtures go in a testing/ sub-folder of any of them.
set(game_folders)
foreach(folder IN LISTS OXY_GAME_FOLDERS)
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    if(found)
      list(APPEND game_folders ${folder})
    endif()
  endif()
endforeach()
if(game_folders)
  oxy_folder(game
    DEPS framework
    FOLDERS ${game_folders})
endif()
