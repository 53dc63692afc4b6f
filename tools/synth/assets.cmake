# Included from assets/, where the 'assets' target exists.
add_dependencies(assets assets_audio)
