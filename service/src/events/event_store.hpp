#pragma once

#include "common/content_gate.hpp"
#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cloverhub::store {

/// What the event editor writes of one occurrence.
struct event_fields {
    std::string title;
    /// Rich text, stored as given: making it safe to show is the renderer's job.
    std::string description;
    std::int64_t event_date = 0;
    api::access_fields access;
    std::int64_t recurrence_type = 0;
};

/// One event, or one occurrence of a repeating event: every occurrence is a row of its series.
struct event_record {
    std::string id;
    std::string community_id;
    std::string created_by;
    std::string created_by_name;
    std::string series_id;
    std::string slug;
    event_fields fields;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
};

/// Which events one page of the administrators' list shows.
struct event_filter {
    /// Matched literally against the title, ignoring case.
    std::string search;
    /// Upcoming (start at or after now) or past events only; both when unset.
    std::optional<bool> upcoming;
    std::int64_t now_ms = 0;
    std::int64_t offset = 0;
    std::int64_t limit = 20;
};

/// One page of events and how many match in all.
struct event_page {
    std::vector<event_record> events;
    std::int64_t total_count = 0;
};

/// Events with the plans that open them.
class event_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit event_store(database& db) : db_(db) {}

    /// Stores one occurrence per start, all of one new series; returns the first.
    event_record create_series(std::string_view community_id, std::string_view creator_id, const event_fields& fields,
                               const std::vector<std::int64_t>& starts, std::int64_t now_ms);
    /// Changes one occurrence.
    void update(std::string_view id, const event_fields& fields, std::int64_t now_ms);
    /// Changes every occurrence of the series alike, and moves each start by shift_ms.
    void update_series(std::string_view series_id, const event_fields& fields, std::int64_t shift_ms,
                       std::int64_t now_ms);
    void remove(std::string_view id);
    void remove_series(std::string_view series_id);

    [[nodiscard]] std::optional<event_record> find(std::string_view id);
    [[nodiscard]] std::optional<event_record> find_by_slug(std::string_view community_id, std::string_view slug);
    [[nodiscard]] std::int64_t series_count(std::string_view series_id);

    /// The events tab's order: upcoming events soonest first, then past ones latest first.
    [[nodiscard]] std::vector<event_record> feed(std::string_view community_id, std::int64_t now_ms,
                                                 std::int64_t offset, std::int64_t limit);
    [[nodiscard]] std::int64_t count(std::string_view community_id);
    /// Events starting in [from_ms, to_ms), soonest first.
    [[nodiscard]] std::vector<event_record> between(std::string_view community_id, std::int64_t from_ms,
                                                    std::int64_t to_ms);
    /// One page of the administrators' list, latest start first.
    [[nodiscard]] event_page list(std::string_view community_id, const event_filter& filter);

private:
    using sql_value = std::variant<std::string, std::int64_t>;
    [[nodiscard]] std::vector<event_record> query(const std::string& where_and_order,
                                                  const std::vector<sql_value>& values);
    [[nodiscard]] std::string unique_slug(std::string_view community_id, std::string_view base);
    void write_plans(std::string_view event_id, const event_fields& fields);

    database& db_;
};

}  // namespace cloverhub::store
