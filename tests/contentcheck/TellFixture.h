#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

namespace tellfixture {

// Answers made of syllables drawn at random, so nothing but what a test
// plants tells them apart.
class Writer {
public:
    explicit Writer(uint64_t seed) : state_(seed) {}
    size_t below(size_t n) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<size_t>((state_ >> 33) % n);
    }
    std::string text() {
        static const char* const kSyllables[] = {"か", "さ", "た", "な", "は", "ま", "や", "ら", "わ", "き",
                                                 "し", "ち", "に", "ひ", "み", "り", "く", "す", "つ", "ぬ"};
        std::string out;
        const size_t length = 4 + below(8);
        for (size_t i = 0; i < length; ++i) out += kSyllables[below(std::size(kSyllables))];
        return out;
    }

private:
    uint64_t state_;
};

// Three volumes of 4 characters with 6 questions in each situation; each
// question has one good, one normal and two bad answers in a random order.
// plant(writer, grade) ends an answer's text.
template <typename Plant>
std::string document(uint64_t seed, Plant plant) {
    Writer writer(seed);
    std::string json = "{";
    const char* const volumes[] = {"data_date_1", "data_date_2", "data_friend_1"};
    for (size_t v = 0; v < std::size(volumes); ++v) {
        json += std::string(v ? "," : "") + "\"" + volumes[v] + "\": [";
        for (int stage = 1; stage <= 4; ++stage) {
            json += std::string(stage > 1 ? "," : "") + "{\"stageId\": " + std::to_string(stage) +
                    ", \"name\": \"人" + std::to_string(stage) + "\", \"section\": [";
            for (int q = 0; q < 12; ++q) {
                int grades[4] = {2, 1, 0, 0};
                for (int i = 3; i > 0; --i)
                    std::swap(grades[i], grades[writer.below(static_cast<size_t>(i) + 1)]);
                json += std::string(q ? "," : "") + "{\"type\": " + std::to_string(q < 6 ? 1 : 2) +
                        ", \"text_question\": \"" + writer.text() + "？\"";
                for (int a = 0; a < 4; ++a) {
                    json += ", \"text_answer_" + std::to_string(a + 1) + "\": \"" + writer.text() +
                            plant(writer, grades[a]) + "\", \"score" + std::to_string(a + 1) +
                            "\": " + std::to_string(grades[a]);
                }
                json += "}";
            }
            json += "]}";
        }
        json += "]";
    }
    return json + "}";
}

} // namespace tellfixture
