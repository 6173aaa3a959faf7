// The reader's attribute traversal for SVG++: the same events in the same order as
// SVG++'s prioritized traversal with its default policy (every attribute of an element
// in ascending attribute id, a value from `style` hiding the attribute of the same
// name), reached faster. SVG++'s own form tests each of its 268 attribute ids per element
// and builds a saved value for each; this one walks only the set bits of the
// element's found mask, word by word.
#pragma once

#include <svgpp/attribute_traversal/attribute_traversal.hpp>

#include <cstdint>
#include <cstring>

namespace arthost {

// SVG++'s default attribute traversal policy under the reader's own name, so that
// the traversal below is used by the reader alone.
struct ReaderAttributeTraversal : svgpp::policy::attribute_traversal::default_policy {};

// SVG++'s attribute id of a name, remembered: a document repeats a handful of names
// on every element, and SVG++ finds each by binary search over its dictionary. An
// entry answers only for the very same name (compared in full), so the answer is
// always SVG++'s own.
inline svgpp::detail::attribute_id attributeId(BOOST_SCOPED_ENUM(svgpp::detail::namespace_id) ns,
                                               const boost::iterator_range<const char*>& name) {
    struct Entry {
        char text[24];
        unsigned char size = 0xff;  // never a valid size: an empty entry
        BOOST_SCOPED_ENUM(svgpp::detail::namespace_id) ns;
        svgpp::detail::attribute_id id;
    };
    static thread_local Entry cache[64];
    const std::size_t size = static_cast<std::size_t>(name.size());
    if (size >= sizeof Entry::text) return svgpp::detail::attribute_name_to_id(ns, name);
    const char* text = name.begin();
    std::size_t h = size * 31 + static_cast<std::size_t>(ns);
    for (std::size_t i = 0; i < size; ++i) h = h * 131 + static_cast<unsigned char>(text[i]);
    Entry& e = cache[h % 64];
    if (e.size == size && e.ns == ns && std::memcmp(e.text, text, size) == 0) return e.id;
    e.id = svgpp::detail::attribute_name_to_id(ns, name);
    std::memcpy(e.text, text, size);
    e.size = static_cast<unsigned char>(size);
    e.ns = ns;
    return e.id;
}

}  // namespace arthost

namespace svgpp {

template <class ElementTag, class... Args>
struct attribute_traversal_prioritized<
    detail::get_attribute_traversal_policy_for_element<arthost::ReaderAttributeTraversal, ElementTag>, Args...> {
    typedef detail::get_attribute_traversal_policy_for_element<arthost::ReaderAttributeTraversal, ElementTag> policy_t;
    static_assert(policy_t::parse_style && policy_t::css_hides_presentation_attribute);
    static_assert(boost::mpl::empty<typename policy_t::priority_attributes>::value &&
                  boost::mpl::empty<typename policy_t::deferred_attributes>::value);

    typedef typename exboost::parameter::parameters<
        exboost::parameter::optional<tag::xml_attribute_policy>, exboost::parameter::optional<tag::error_policy>,
        exboost::parameter::optional<tag::css_name_to_id_policy>>::template bind<Args...>::type args;
    typedef typename exboost::parameter::value_type<args, tag::css_name_to_id_policy,
                                                    policy::css_name_to_id::default_policy>::type css_name_to_id_policy;

    static const std::size_t words = (detail::attribute_count + 63) / 64;

    template <class XMLAttributesIterator, class Dispatcher>
    static bool load(XMLAttributesIterator xml_attributes_iterator, Dispatcher& dispatcher) {
        typedef typename exboost::parameter::value_type<
            args, tag::xml_attribute_policy, policy::xml::attribute_iterator<XMLAttributesIterator>>::type xml_policy;
        typedef typename exboost::parameter::value_type<
            args, tag::error_policy, policy::error::default_policy<typename Dispatcher::context_type>>::type
            error_policy_t;
        typedef typename xml_policy::string_type string_type;

        detail::required_attributes_check<typename policy_t::required_attributes> required_check;
        // Only entries whose bit is set are ever read: no array is filled up front.
        std::uint64_t attributeFound[words] = {};
        std::uint64_t cssFound[words] = {};
        typename xml_policy::saved_value_type attributes[detail::attribute_count];
        string_type css[detail::styling_attribute_count];
        typename xml_policy::attribute_value_type style_value;  // css ranges point into it

        for (; !xml_policy::is_end(xml_attributes_iterator); xml_policy::advance(xml_attributes_iterator)) {
            BOOST_SCOPED_ENUM(detail::namespace_id) ns = xml_policy::get_namespace(xml_attributes_iterator);
            if (ns == detail::namespace_id::other) continue;
            typename xml_policy::attribute_name_type attribute_name =
                xml_policy::get_local_name(xml_attributes_iterator);
            detail::attribute_id id = arthost::attributeId(ns, xml_policy::get_string_range(attribute_name));
            switch (id) {
                case detail::unknown_attribute_id:
                    if (!error_policy_t::unknown_attribute(
                            dispatcher.context(), xml_policy::get_attribute(xml_attributes_iterator),
                            xml_policy::get_string_range(attribute_name), ns, tag::source::attribute()))
                        return false;
                    break;
                case detail::attribute_id_style: {
                    style_value = xml_policy::get_value(xml_attributes_iterator);
                    string_type style_string = xml_policy::get_string_range(style_value);
                    typedef css_style_iterator<typename boost::range_iterator<string_type>::type> css_iterator;
                    for (css_iterator it(boost::begin(style_string), boost::end(style_string)); !it.eof(); ++it) {
                        detail::attribute_id style_id = css_name_to_id_policy::find(it->first);
                        if (style_id == detail::unknown_attribute_id) {
                            if (!error_policy_t::unknown_attribute(dispatcher.context(),
                                                                   xml_policy::get_attribute(xml_attributes_iterator),
                                                                   it->first, tag::source::css()))
                                return false;
                        } else {
                            const std::size_t s = static_cast<std::size_t>(style_id);
                            css[s] = it->second;
                            cssFound[s / 64] |= std::uint64_t(1) << (s % 64);
                        }
                    }
                    break;
                }
                default: {
                    required_check(id);
                    const std::size_t i = static_cast<std::size_t>(id);
                    attributeFound[i / 64] |= std::uint64_t(1) << (i % 64);
                    attributes[i] = xml_policy::save_value(xml_attributes_iterator);
                    break;
                }
            }
        }

        detail::missing_attribute_visitor<error_policy_t> visitor(dispatcher.context());
        if (!required_check.visit_missing(visitor)) return false;

        for (std::size_t w = 0; w < words; ++w) {
            // Styling ids come first; a property set in style counts as found.
            std::uint64_t bits = attributeFound[w] | cssFound[w];
            while (bits) {
                const std::size_t i = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
                bits &= bits - 1;
                const detail::attribute_id id = static_cast<detail::attribute_id>(i);
                if (i < detail::styling_attribute_count && (cssFound[w] >> (i % 64) & 1)) {
                    if (!dispatcher.load_attribute(id, css[i], tag::source::css())) return false;
                } else {
                    typename xml_policy::attribute_value_type value = xml_policy::get_value(attributes[i]);
                    if (!dispatcher.load_attribute(id, xml_policy::get_string_range(value), tag::source::attribute()))
                        return false;
                }
            }
        }
        return true;
    }
};

}  // namespace svgpp
