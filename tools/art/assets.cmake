# Included from assets/: the pictures belong to the game's assets.
if(TARGET assets_art)
  add_dependencies(assets assets_art)
endif()
