/*
 * Seeds the demo communities' commerce data once: shop products, one post each sold on its own,
 * their affiliate programmes, and backdated purchases and a paid referral for demo users. The
 * seeding function finds communities by slug and users by email, and creates products from a fixed
 * table. It then switches on programmes from a second table and records payments and a commission
 * through the subscription and affiliate stores. Every write after the early checks is part of one
 * transaction that is committed at the end.
 */
#include "commerce/demo_commerce.hpp"

#include "account/user_store.hpp"
#include "commerce/affiliate_store.hpp"
#include "commerce/checkout_store.hpp"
#include "commerce/product_store.hpp"
#include "commerce/subscription_store.hpp"
#include "community/community_store.hpp"
#include "service_context.hpp"

#include <array>
#include <string_view>

namespace cloverhub {

namespace {

// Milliseconds in a day, 86,400,000; used to backdate the demo purchases.
constexpr std::int64_t day_ms = 24LL * 60 * 60 * 1000;
// The price of the one post each demo community also sells on its own, in cents.
constexpr std::int64_t single_post_cents = 499;

// One row of a demo shop. The address becomes the external link of a link product or the download
// address of a download product.
struct demo_product {
    std::string_view community_slug;
    std::string_view title;
    std::string_view description;
    std::int64_t price_cents;
    store::delivery_type delivery;
    std::string_view address;
};

// Order matters: the seeding picks purchases by their index into the products it made, so the
// analytical-engines rows must stay first and in this order. A price of 0 makes a product free.
constexpr std::array demo_products{
    demo_product{"analytical-engines", "Engine Diagrams",
                 "Twelve annotated diagrams of the Analytical Engine's mill and store, as a PDF pack.", 1200,
                 store::delivery_type::download, "https://files.example.com/analytical-engines/engine-diagrams.pdf"},
    demo_product{"analytical-engines", "Punch Card Templates",
                 "Printable templates for writing your first programs on cards.", 0, store::delivery_type::download,
                 "https://files.example.com/analytical-engines/punch-cards.pdf"},
    demo_product{"analytical-engines", "Office Hours with Ada",
                 "A thirty-minute call to go through your code or your questions.", 2500, store::delivery_type::link,
                 "https://calendar.example.com/ada/office-hours"},
    demo_product{"harbour-runners", "Half Marathon Plan",
                 "Sixteen weeks from 5K to 21.1K, with pace tables and strength days.", 1900,
                 store::delivery_type::download, "https://files.example.org/harbour-runners/half-marathon-plan.pdf"},
    demo_product{"harbour-runners", "Race Day Checklist", "Everything to pack and check the night before a race.", 0,
                 store::delivery_type::download, "https://files.example.org/harbour-runners/race-day-checklist.pdf"},
    demo_product{"harbour-runners", "Coaching Call", "Forty-five minutes with Grace to plan your season.", 4000,
                 store::delivery_type::link, "https://calendar.example.org/grace/coaching"},
};

// A community whose referral programme the seeding switches on, with its commission in basis
// points (2000 is 20 percent).
struct demo_programme {
    std::string_view community_slug;
    std::int64_t commission_basis_points;
};

constexpr std::array demo_programmes{
    demo_programme{"analytical-engines", 2000},
    demo_programme{"harbour-runners", 1500},
};

// Offers the newest live post limited to plans on its own as well, so the shop has content.
void sell_one_post(service_context& context, std::string_view community_id)
{
    // The subquery picks the most recently published non-free post with status 1 in the community.
    // When there is none it yields NULL and no row is updated.
    auto sell = context.db().prepare(
        "UPDATE posts SET price_cents = ?1 WHERE id = (SELECT id FROM posts WHERE community_id = ?2 AND is_free = 0 "
        "AND status = 1 ORDER BY published_at DESC LIMIT 1)");
    sell.bind(1, single_post_cents).bind(2, community_id).run();
}

// Records a purchase payment of the product at its full price, dated days_ago whole days before
// now; for example, 21 days puts it 1,814,400,000 ms back. No commission is added here.
void buy(service_context& context, const store::product_record& product, const std::string& user_id,
         std::int64_t days_ago)
{
    store::subscription_store{context.db()}.add_payment({{},
                                                         product.community_id,
                                                         user_id,
                                                         std::nullopt,
                                                         "purchase",
                                                         product.fields.title,
                                                         product.fields.price_cents,
                                                         context.now_ms() - days_ago * day_ms,
                                                         std::string{store::product_item},
                                                         product.id});
}

}  // namespace

void seed_demo_commerce(service_context& context)
{
    // Any row in digital_products stops the seeding, so running it again adds nothing twice.
    auto any_product = context.db().prepare("SELECT 1 FROM digital_products LIMIT 1");
    if (any_product.step()) return;
    store::community_store communities{context.db()};
    store::user_store users{context.db()};
    const auto engines = communities.find("analytical-engines");
    const auto sam = users.find_by_email("sam@example.com");
    const auto tomas = users.find_by_email("tomas@example.com");
    const auto jonas = users.find_by_email("jonas@example.com");
    // The analytical-engines community and the first buyer are needed for the purchases and
    // referral below. The two referred users are optional and are skipped when absent.
    if (!engines || !sam) return;
    const auto now = context.now_ms();
    store::transaction work{context.db()};
    store::product_store products{context.db()};
    std::vector<store::product_record> made;
    for (const auto& demo : demo_products) {
        const auto community = communities.find(demo.community_slug);
        // A missing community skips its products, which shifts the indices of later entries in
        // made.
        if (!community) continue;
        store::product_fields fields;
        fields.title = std::string{demo.title};
        fields.description = std::string{demo.description};
        fields.price_cents = demo.price_cents;
        fields.is_free = demo.price_cents == 0;
        fields.delivery = demo.delivery;
        // Link products carry their address as the external URL. Download products get theirs
        // through set_download_url, which takes the id of the product just created.
        if (demo.delivery == store::delivery_type::link) fields.external_url = std::string{demo.address};
        made.push_back(products.create(community->id, fields, now));
        if (demo.delivery == store::delivery_type::download) {
            products.set_download_url(made.back().id, demo.address, now);
        }
    }
    store::affiliate_store affiliates{context.db()};
    for (const auto& programme : demo_programmes) {
        const auto community = communities.find(programme.community_slug);
        if (!community) continue;
        sell_one_post(context, community->id);
        // Saves the programme as enabled with its own commission rate; the other settings are the
        // same for every demo community.
        affiliates.save_settings(community->id, {true, programme.commission_basis_points, 30, false});
    }
    // Sam bought the diagrams and the half-marathon plan; the coaching call stays to buy.
    buy(context, made[0], sam->id, 21);
    // made[0] and made[2] exist because the analytical-engines community was found above, so its
    // three rows were created. made[3] exists only when harbour-runners was found as well.
    if (made.size() > 3) buy(context, made[3], sam->id, 5);

    // Sam brought Tomás and Jonas to the Engines; Tomás bought the office hours, which paid Sam.
    const auto code = affiliates.code_of(engines->id, sam->id, now);
    for (const auto& referred : {tomas, jonas}) {
        if (!referred) continue;
        // This only updates an existing membership row, so a referred user who is not a member of
        // the community gets no code.
        auto mark = context.db().prepare(
            "UPDATE community_members SET referral_code = ? WHERE community_id = ? "
            "AND user_id = ?");
        mark.bind(1, code).bind(2, engines->id).bind(3, referred->id).run();
    }
    if (tomas) {
        buy(context, made[2], tomas->id, 8);
        // The commission uses settings read back after save_settings, so 2000 basis points apply
        // to the 2500-cent office hours. It is dated with the purchase, 8 days back, and tied to
        // no payment id.
        affiliates.add_commission(engines->id, sam->id, tomas->id, std::nullopt, made[2].fields.price_cents,
                                  affiliates.settings(engines->id), now - 8 * day_ms);
    }
    work.commit();
}

}  // namespace cloverhub
