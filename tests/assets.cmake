# test_assets runs the asset generator and compares its output with assets/, so the
# generator must be built first.
if(TARGET test_assets AND TARGET make_assets)
  add_dependencies(test_assets make_assets)
endif()
