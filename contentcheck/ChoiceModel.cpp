/*
 * Stores centred answer features in a sparse per-question layout and fits the weights of a
 * four-way softmax over them by Newton's method. ChoiceData::add appends entries, and scores turns
 * them and a weight vector into four sums, which both the loss and the Newton step read.
 * ChoiceFitter::fit gathers gradient and Hessian over the training questions, solves for the move
 * with solveSymmetric and tests it with loss. Questions named in training_ must be added before
 * fitting, because start_ is indexed without a range check.
 */
#include "contentcheck/ChoiceModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kAnswers = ChoiceData::kAnswers;

// Subtracting the top score makes the largest exponent 0, so exp cannot overflow and the sum is at
// least 1: scores 1000, 1000, 0, 0 give 0.5, 0.5, 0, 0.
std::array<double, kAnswers> softmax(std::array<double, kAnswers> scores) {
    const double top = *std::max_element(scores.begin(), scores.end());
    double sum = 0;
    for (double& s : scores) sum += (s = std::exp(s - top));
    for (double& s : scores) s /= sum;
    return scores;
}

double logSumExp(const std::array<double, kAnswers>& scores) {
    const double top = *std::max_element(scores.begin(), scores.end());
    double sum = 0;
    for (const double s : scores) sum += std::exp(s - top);
    // Adding top back undoes the shift: four scores of 0 give 0 + log 4, about 1.386.
    return top + std::log(sum);
}

// Solves a · x = b in place of b for a symmetric positive definite a (n × n,
// lower triangle read); false when a is not.
bool solveSymmetric(std::vector<double>& a, std::vector<double>& b, size_t n) {
    // Cholesky factorisation: the factor L, with a = L · Lᵀ, overwrites the lower triangle row by
    // row, so the caller's matrix is lost. Diagonal 4, 5 with 2 below it becomes 2, 2 with 1
    // below.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j <= i; ++j) {
            double sum = a[i * n + j];
            for (size_t k = 0; k < j; ++k) sum -= a[i * n + k] * a[j * n + k];
            if (i == j) {
                // Written as a negation so that a NaN pivot is refused too, before the square
                // root.
                if (!(sum > 0)) return false;
                a[i * n + i] = std::sqrt(sum);
            } else {
                a[i * n + j] = sum / a[j * n + j];
            }
        }
    }
    // Forward pass, L · y = b, leaving y in b.
    for (size_t i = 0; i < n; ++i) {
        double sum = b[i];
        for (size_t k = 0; k < i; ++k) sum -= a[i * n + k] * b[k];
        b[i] = sum / a[i * n + i];
    }
    // Backward pass, Lᵀ · x = y; Lᵀ is read as the columns of L, hence the swapped indices.
    for (size_t i = n; i-- > 0;) {
        double sum = b[i];
        for (size_t k = i + 1; k < n; ++k) sum -= a[k * n + i] * b[k];
        b[i] = sum / a[i * n + i];
    }
    return true;
}

} // namespace

// Centring shifts a question's four scores equally, which leaves their softmax unchanged. Values
// 1, 0, 0, 0 are stored as 0.75, -0.25, -0.25, -0.25.
void ChoiceData::add(const std::vector<double>& values) {
    for (size_t f = 0; f < features_; ++f) {
        double mean = 0;
        for (size_t a = 0; a < kAnswers; ++a) mean += values[a * features_ + f];
        mean /= kAnswers;
        bool varies = false;
        for (size_t a = 0; a < kAnswers; ++a) varies |= values[a * features_ + f] != mean;
        if (!varies) continue;
        feature_.push_back(static_cast<uint32_t>(f));
        for (size_t a = 0; a < kAnswers; ++a) value_.push_back(values[a * features_ + f] - mean);
    }
    // Pushed even when no feature varied: the question then has an empty range, scores four zeros,
    // and keeps its index in step with targets.
    start_.push_back(feature_.size());
}

std::array<double, kAnswers> ChoiceData::scores(const std::vector<double>& weights, size_t question) const {
    std::array<double, kAnswers> s{};
    for (size_t e = start_[question]; e < start_[question + 1]; ++e) {
        const double w = weights[feature_[e]];
        for (size_t a = 0; a < kAnswers; ++a) s[a] += w * value_[e * kAnswers + a];
    }
    return s;
}

double ChoiceFitter::loss(const std::vector<double>& weights,
                          const std::vector<std::array<double, kAnswers>>& targets) const {
    double sum = 0;
    for (const double w : weights) sum += 0.5 * lambda_ * w * w;
    for (const size_t q : training_) {
        const std::array<double, kAnswers> s = data_.scores(weights, q);
        const double normaliser = logSumExp(s);
        // s[a] - normaliser is the log of the answer's chance; at zero weights a question whose
        // targets sum to 1 adds log 4.
        for (size_t a = 0; a < kAnswers; ++a) sum -= targets[q][a] * (s[a] - normaliser);
    }
    return sum;
}

// Newton steps, halved while they do not lower the loss (it is convex, so a
// short enough step always does).
std::vector<double> ChoiceFitter::fit(const std::vector<std::array<double, kAnswers>>& targets) const {
    const size_t n = data_.features();
    std::vector<double> weights(n, 0);
    std::vector<double> gradient(n);
    std::vector<double> hessian(n * n);
    std::vector<double> trial(n);
    double current = loss(weights, targets);
    std::vector<double> deviation;
    for (int step = 0; step < kMaxSteps; ++step) {
        std::fill(hessian.begin(), hessian.end(), 0);
        for (size_t f = 0; f < n; ++f) {
            // The penalty's own share comes first. A positive lambda on the diagonal keeps the
            // matrix positive definite even for features absent from the training questions.
            gradient[f] = lambda_ * weights[f];
            hessian[f * n + f] = lambda_;
        }
        for (const size_t q : training_) {
            const std::array<double, kAnswers> p = softmax(data_.scores(weights, q));
            const size_t first = data_.start_[q];
            const size_t count = data_.start_[q + 1] - first;
            // Each feature's values less their mean under p.
            deviation.resize(count * kAnswers);
            for (size_t e = 0; e < count; ++e) {
                const double* v = &data_.value_[(first + e) * kAnswers];
                double mean = 0;
                for (size_t a = 0; a < kAnswers; ++a) mean += p[a] * v[a];
                double g = 0;
                for (size_t a = 0; a < kAnswers; ++a) {
                    deviation[e * kAnswers + a] = v[a] - mean;
                    // The raw value serves as well as the deviation here: p and the targets both
                    // sum to 1, so a common shift cancels.
                    g += (p[a] - targets[q][a]) * v[a];
                }
                gradient[data_.feature_[first + e]] += g;
            }
            for (size_t e = 0; e < count; ++e) {
                const size_t i = data_.feature_[first + e];
                for (size_t k = 0; k <= e; ++k) {
                    const size_t j = data_.feature_[first + k];
                    double h = 0;
                    for (size_t a = 0; a < kAnswers; ++a) {
                        h += p[a] * deviation[e * kAnswers + a] * deviation[k * kAnswers + a];
                    }
                    // The features of a question are stored in rising order: i >= j.
                    hessian[i * n + j] += h;
                }
            }
        }
        // Copied because the solver replaces its right-hand side with the solution.
        std::vector<double> move = gradient;
        if (!solveSymmetric(hessian, move, n)) break;
        double scale = 1;
        double next = current;
        // Scales run 1, 1/2, 1/4 and so on; if all thirty raise the loss, the weights from the
        // previous step are returned.
        for (int halving = 0; halving < 30; ++halving, scale /= 2) {
            for (size_t f = 0; f < n; ++f) trial[f] = weights[f] - scale * move[f];
            next = loss(trial, targets);
            if (next <= current) break;
        }
        if (next > current) break;
        double largest = 0;
        for (size_t f = 0; f < n; ++f) largest = std::max(largest, std::abs(trial[f] - weights[f]));
        weights.swap(trial);
        current = next;
        if (largest < kTolerance) break;
    }
    return weights;
}
