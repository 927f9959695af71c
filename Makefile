# The two commands of the README: `make run` and `make test`. Both install what they need first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps bench install clean demo

run: build
	$(BUILD)/korvalo

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# A first look with data: two years of workouts over five routes, written afresh under build/demo.
demo: build
	$(BUILD)/tools/demolog/korvalo-demolog $(BUILD)/demo
	$(BUILD)/korvalo $(BUILD)/demo/training.log

bench: build
	$(BUILD)/bench/bench_log
	$(BUILD)/bench/bench_summaries
	$(BUILD)/bench/bench_howfast

install: build
	cmake --install $(BUILD)

deps: $(BUILD)/.deps

$(BUILD)/.deps: tools/install-deps
	tools/install-deps
	mkdir -p $(BUILD) && touch $@

$(BUILD)/build.ninja: $(BUILD)/.deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

clean:
	rm -rf $(BUILD)
