# Hands per second of the full headless table; the match driver comes from the tests
# (it reports broken invariants through GoogleTest, hence the link).
find_package(GTest REQUIRED)
find_package(SQLite3 REQUIRED)
acehigh_add_bench(table_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/table_bench.cpp ${PROJECT_SOURCE_DIR}/tests/table/match_driver.cpp
  LIBS scenes os_headless GTest::gtest SQLite::SQLite3)
target_include_directories(table_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
