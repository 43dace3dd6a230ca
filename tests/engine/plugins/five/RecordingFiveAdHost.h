/*
 * Turns calls on an ad host and its slots into text lines in one list, so tests can compare their
 * common order. Slots are numbered from 1 at creation and carry that number in their later lines;
 * the getters record nothing and answer from settings fixed when the slot was made.
 */
#pragma once

#include "engine/plugins/five/FiveAdHost.h"
#include "engine/plugins/five/FiveAdInterface.h"

#include <memory>
#include <string>
#include <vector>

// A FIVE host that records every call as a line ("five create rect-1 1080
// #1", "five add #1 0 370", ...) and serves slots of a chosen state and size.
class RecordingFiveAdHost : public engine::FiveAdHost {
    // Used by the default constructor only; with a log passed in it stays empty.
    std::vector<std::string> ownCalls_;

public:
    struct SlotSettings {
        int state = engine::FiveAdInterface::kStateLoaded;
        int width = 0;
        int height = 0;
    };

    RecordingFiveAdHost() : calls(ownCalls_) {}
    // Records into log, e.g. one shared with a recording host activity.
    explicit RecordingFiveAdHost(std::vector<std::string>& log) : calls(log) {}

    // Only a reference, so a log passed in must outlive the host and its slots, which still write
    // to it when they are destroyed.
    std::vector<std::string>& calls;
    // Copied into each new slot: a later change affects only slots created after it.
    SlotSettings nextSlot;
    // Slots created minus slots destroyed; 0 at the end of a test means none was leaked.
    int liveSlots = 0;

    void initialize(const engine::FiveAdConfig& config) override {
        std::string line = "initialize " + config.appId + " formats";
        // Formats are printed as their enum numbers; with none the line reads "formats live" or
        // "formats test".
        for (const auto format : config.formats) line += " " + std::to_string(static_cast<int>(format));
        line += config.isTest ? " test" : " live";
        calls.push_back("five " + line);
    }

    void enableLoading(bool enabled) override {
        calls.push_back(std::string("five enableLoading ") + (enabled ? "on" : "off"));
    }

    std::unique_ptr<engine::FiveAdHostSlot> createCustomLayout(const std::string& slotId,
                                                               int width) override {
        ++created_;
        calls.push_back("five create " + slotId + " " + std::to_string(width) + " #" +
                        std::to_string(created_));
        return std::make_unique<Slot>(*this, created_, nextSlot);
    }

private:
    // Keeps a reference to its host, so the host must outlive the slots it hands out.
    class Slot : public engine::FiveAdHostSlot {
    public:
        Slot(RecordingFiveAdHost& host, int number, SlotSettings settings)
            : host_(host), name_("#" + std::to_string(number)), settings_(settings) {
            ++host_.liveSlots;
        }
        ~Slot() override {
            --host_.liveSlots;
            host_.calls.push_back("five destroy " + name_);
        }
        void loadAd() override { host_.calls.push_back("five load " + name_); }
        int getState() const override { return settings_.state; }
        int getWidth() const override { return settings_.width; }
        int getHeight() const override { return settings_.height; }
        void add(int x, int y) override {
            host_.calls.push_back("five add " + name_ + " " + std::to_string(x) + " " + std::to_string(y));
        }
        void remove() override { host_.calls.push_back("five remove " + name_); }

    private:
        RecordingFiveAdHost& host_;
        std::string name_;
        SlotSettings settings_;
    };

    int created_ = 0;
};
