/*
 * Maps rarities and authored "#RRGGBB" text to colours and tells whether an item lists a source.
 * One strict parser serves both colour paths and returns no value on bad text, so each caller
 * picks its own fallback: grey for a rarity, magenta for HexToColor.
 */
#include "EntitySO.h"

#include <algorithm>
#include <optional>

namespace {

constexpr glm::vec4 kGrey(0.5f, 0.5f, 0.5f, 1.0f);
constexpr glm::vec4 kGreen(0.0f, 1.0f, 0.0f, 1.0f);
constexpr glm::vec4 kMagenta(1.0f, 0.0f, 1.0f, 1.0f);
constexpr std::size_t kHexColorLength = 7;  // "#RRGGBB"
constexpr float kChannelTop = 255.0f;

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The colour of "#RRGGBB", or none.
std::optional<glm::vec4> ParseHex(std::string_view hex) {
    // Checking the length first keeps the reads below in range: the last is hex[6], and empty text
    // stops here before hex[0].
    if (hex.size() != kHexColorLength || hex[0] != '#') return std::nullopt;
    glm::vec4 colour(1.0f);
    for (int channel = 0; channel < 3; ++channel) {
        const std::size_t at = 1 + 2 * static_cast<std::size_t>(channel);
        const std::optional<int> high = HexDigit(hex[at]);
        const std::optional<int> low = HexDigit(hex[at + 1]);
        if (!high || !low) return std::nullopt;
        // Two digits make one channel: in "#16A5F7" red is 1 * 16 + 6 = 22, and 22 / 255 is about
        // 0.086.
        colour[channel] = static_cast<float>(*high * 16 + *low) / kChannelTop;
    }
    return colour;
}

}  // namespace

bool EntitySO::OfferedFor(ItemSource source) const {
    return std::find(Source.begin(), Source.end(), source) != Source.end();
}

glm::vec4 EntitySO::GetRarityColor(Rarity rarity) const { return RarityColor(rarity); }

glm::vec4 EntitySO::RarityColor(Rarity rarity) {
    switch (rarity) {
        case Rarity::Common:
            return kGrey;
        case Rarity::Uncommon:
            return kGreen;
        case Rarity::Rare:
            return ParseHex(kRareColor).value_or(kGrey);
        case Rarity::Epic:
            return ParseHex(kEpicColor).value_or(kGrey);
        case Rarity::Legendary:
            return ParseHex(kLegendaryColor).value_or(kGrey);
    }
    return kGrey;
}

glm::vec4 EntitySO::HexToColor(std::string_view hex) const {
    return ParseHex(hex).value_or(kMagenta);
}
