// The window system's picture type: what its equality compares and what it keeps alive.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/rgba_image.h"

namespace quarnel::platform {
namespace {

// The image gets a shared owner as well as a view of its bytes, so the pixels outlive this
// function. The check is an EXPECT because ASSERT can't be used in a function that returns a
// value; on failure an empty image is returned.
RgbaImage image_of(std::vector<std::uint8_t> bytes, std::uint32_t width, std::uint32_t height) {
  auto owner = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  auto image = RgbaImage::share(owner, *owner, width, height);
  EXPECT_TRUE(image) << image.error();
  return image ? std::move(*image) : RgbaImage();
}

// Two by one pixels at four bytes each need 8 bytes, so a ninth is ignored. Swapped sides make
// images unequal even with identical bytes.
TEST(RgbaImage, EqualImagesHaveTheSameSizeAndPixelsWhereverTheyAreHeld) {
  const RgbaImage two_by_one = image_of({1, 2, 3, 4, 5, 6, 7, 8}, 2, 1);
  struct Case {
    RgbaImage other;
    bool equal;
  };
  const Case cases[] = {
      {image_of({1, 2, 3, 4, 5, 6, 7, 8}, 2, 1), true},
      {image_of({1, 2, 3, 4, 5, 6, 7, 8, 9}, 2, 1), true},  // surplus bytes are not part of it
      {image_of({1, 2, 3, 4, 5, 6, 7, 8}, 1, 2), false},
      {image_of({1, 2, 3, 4, 5, 6, 7, 0}, 2, 1), false},
      {RgbaImage(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(two_by_one == c.other, c.equal);
  }
  EXPECT_EQ(RgbaImage(), RgbaImage());
  EXPECT_TRUE(RgbaImage().empty());
  EXPECT_TRUE(RgbaImage().bytes().empty());
}

TEST(RgbaImage, CopiesShareTheBytesTheOwnerKeepsAlive) {
  auto owner = std::make_shared<const std::vector<std::uint8_t>>(8, std::uint8_t{7});
  const std::weak_ptr<const std::vector<std::uint8_t>> watch = owner;
  // Taken before the owner is moved away, since the pointer stays valid but the moved-from owner
  // is null.
  const std::uint8_t* held = owner->data();
  auto image = RgbaImage::share(std::move(owner), std::span(held, 8), 1, 2);
  ASSERT_TRUE(image);
  {
    const RgbaImage copy = *image;
    // Drops the first image, leaving the copy as the last holder until the block ends.
    image = RgbaImage();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(copy.bytes().data(), held);
    EXPECT_EQ(copy.bytes()[7], 7);
  }
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace quarnel::platform
