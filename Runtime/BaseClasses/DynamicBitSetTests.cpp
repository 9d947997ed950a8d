/*
 * Checks DynamicBitSet with one fixed resize, then with random resizes and writes that are
 * mirrored in a std::vector<bool>. ExpectMatches compares the two after each round, so stray bits
 * left by one resize show before the next can hide them.
 */
#include "Runtime/BaseClasses/DynamicBitSet.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
// Every bit below the count matches the model, and the last word's bits above it are 0.
void ExpectMatches(const DynamicBitSet& bits, const std::vector<bool>& model)
{
    ASSERT_EQ(model.size(), bits.GetBitCount());
    ASSERT_EQ((model.size() + 31) / 32, bits.GetWordCount());
    for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(model[i], bits.Test(i)) << "bit " << i;
    if (model.size() % 32 != 0)
    {
        EXPECT_EQ(0u, bits.GetWords()[bits.GetWordCount() - 1] >> (model.size() % 32));
    }
}
} // namespace

TEST(DynamicBitSet, ResizeFrom40To70WithTrueSetsOnlyTheNewBits)
{
    DynamicBitSet bits(40);
    bits.Set(3);
    // 40 bits fill word 0 and bits 0-7 of word 1; growing to 70 must set the rest of word 1 (bits
    // 40-63) and bits 0-5 of a new word 2.
    bits.Resize(70, true);
    EXPECT_TRUE(bits.Test(3));
    EXPECT_FALSE(bits.Test(4));
    for (size_t i = 40; i < 70; ++i)
        EXPECT_TRUE(bits.Test(i)) << i;
    EXPECT_EQ(0u, bits.GetWords()[2] >> (70 - 64)); // bits 70-95 stay 0
}

TEST(DynamicBitSet, RandomResizesAndWritesMatchAReferenceModel)
{
    std::mt19937 rng(7);
    DynamicBitSet bits;
    std::vector<bool> model;
    for (int round = 0; round < 400; ++round)
    {
        const size_t count = rng() % 200;
        const bool value = (rng() & 1) != 0;
        bits.Resize(count, value);
        model.resize(count, value);
        // The count may be 0, where rng() % count would divide by zero.
        for (int i = 0; count != 0 && i < 20; ++i)
        {
            const size_t bit = rng() % count;
            const bool on = (rng() & 1) != 0;
            bits[bit] = on;
            model[bit] = on;
        }
        ExpectMatches(bits, model);
    }
    bits.Resize(0);
    EXPECT_EQ(0u, bits.GetWordCount());
}
