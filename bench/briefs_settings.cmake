# The account menu, the briefs and the settings page live in the application library.
target_link_libraries(${QIRO_BENCH_TARGET} PRIVATE QiroApp QiroAppTestDoubles)
