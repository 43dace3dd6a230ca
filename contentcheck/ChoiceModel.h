#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A conditional logit over the four answers of a question: each answer
// scores w · x (x its features), and the chance of choosing it is the
// softmax of the four scores. The weights maximise the log-likelihood of the
// targets (a share for each answer, summing to 1 over a question) less
// lambda / 2 · |w|².
//
// The features are kept centred within each question, and only those that
// tell the question's answers apart are stored: most answers lack most
// marks and first characters, so a question has few of them, and the fit's
// Newton steps cost little.
class ChoiceData {
public:
    static constexpr size_t kAnswers = 4;

    explicit ChoiceData(size_t features = 0) : features_(features) { start_.push_back(0); }

    // The next question: answer a's value of feature f at a * features + f.
    void add(const std::vector<double>& values);

    size_t features() const { return features_; }
    size_t questions() const { return start_.size() - 1; }
    std::array<double, kAnswers> scores(const std::vector<double>& weights, size_t question) const;

private:
    friend class ChoiceFitter;

    size_t features_;
    std::vector<size_t> start_;     // per question, its first entry; then the end
    std::vector<uint32_t> feature_; // per entry
    std::vector<double> value_;     // per entry, the four answers' centred values
};

class ChoiceFitter {
public:
    static constexpr int kMaxSteps = 50;
    // The fit stops once no weight moves by more than this in a step.
    static constexpr double kTolerance = 1e-5;

    ChoiceFitter(const ChoiceData& data, std::vector<size_t> training, double lambda)
        : data_(data), training_(std::move(training)), lambda_(lambda) {}

    // targets: per question of data (only the training ones are read).
    std::vector<double> fit(const std::vector<std::array<double, ChoiceData::kAnswers>>& targets) const;

private:
    double loss(const std::vector<double>& weights,
                const std::vector<std::array<double, ChoiceData::kAnswers>>& targets) const;

    const ChoiceData& data_;
    std::vector<size_t> training_;
    double lambda_;
};
