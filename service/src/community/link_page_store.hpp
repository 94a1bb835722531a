#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// One link of a link page.
struct page_link {
    std::string title;
    std::string url;
    std::int64_t sort_order = 0;
};

/// A community's public page of links, as its administrators saved it.
struct link_page {
    std::optional<std::string> background_color;
    bool is_enabled = false;
    std::optional<std::string> community_link_text;
    /// In sort order.
    std::vector<page_link> links;
};

/// Link pages, one per community at most.
class link_page_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit link_page_store(database& db) : db_(db) {}

    /// The community's page; nothing when none was saved.
    [[nodiscard]] std::optional<link_page> find(std::string_view community_id);
    /// Replaces the community's page whole.
    void save(std::string_view community_id, const link_page& page, std::int64_t now_ms);

private:
    database& db_;
};

}  // namespace cloverhub::store
