// How SVG++ walks libxml2's tree: as the library's own libxml2 policy, except
// that an attribute's value is seen in place where libxml2 holds it as one
// text (nearly always) instead of being copied out for every attribute, and
// names without a prefix are not split. Include instead of
// <svgpp/policy/xml/libxml2.hpp>, after the libxml2 headers.
#pragma once

#include <svgpp/definitions.hpp>
#include <svgpp/detail/namespace.hpp>
#include <svgpp/policy/xml/fwd.hpp>

#include <boost/range/as_literal.hpp>
#include <boost/range/iterator_range.hpp>

#include <cstring>

namespace arthost {

/** An attribute value: in place, or as libxml2 puts it together (entity references). */
class SvgXmlValue {
  public:
    SvgXmlValue() = default;
    explicit SvgXmlValue(const char* inPlace) : text_(inPlace) {}
    // The pointer's type decides ownership: this object frees an xmlChar*, while a const char*
    // stays with its holder. A null from libxml2 is accepted and reads as empty text.
    explicit SvgXmlValue(xmlChar* owned) : text_(reinterpret_cast<const char*>(owned)), owned_(owned) {}
    // The source keeps its text pointer but gives up ownership, so the buffer is freed once, by
    // the new holder.
    SvgXmlValue(SvgXmlValue&& o) noexcept : text_(o.text_), owned_(o.owned_) { o.owned_ = nullptr; }
    SvgXmlValue& operator=(SvgXmlValue&& o) noexcept {
        if (this != &o) {
            if (owned_) xmlFree(owned_);
            text_ = o.text_;
            owned_ = o.owned_;
            o.owned_ = nullptr;
        }
        return *this;
    }
    SvgXmlValue(const SvgXmlValue&) = delete;
    SvgXmlValue& operator=(const SvgXmlValue&) = delete;
    ~SvgXmlValue() {
        if (owned_) xmlFree(owned_);
    }
    // The range points into the tree or the owned buffer and must not outlive it.
    boost::iterator_range<const char*> range() const { return boost::as_literal(text_ ? text_ : ""); }

  private:
    const char* text_ = nullptr;
    xmlChar* owned_ = nullptr;
};

// The result points into the given name, so there is nothing to free. For "xlink:href",
// xmlSplitQName3 gives "href"; where it finds no prefix, as in ":href", it returns null and the
// whole name is used.
inline const char* svgLocalName(const xmlChar* name) {
    int len = 0;
    const xmlChar* local = std::strchr(reinterpret_cast<const char*>(name), ':') ? xmlSplitQName3(name, &len) : nullptr;
    return reinterpret_cast<const char*>(local ? local : name);
}

}  // namespace arthost

namespace svgpp::policy::xml {

template <>
struct attribute_iterator<xmlAttr*> {
    typedef xmlAttr* iterator_type;
    typedef boost::iterator_range<char const*> string_type;
    typedef string_type attribute_name_type;
    typedef arthost::SvgXmlValue attribute_value_type;
    typedef xmlAttr* saved_value_type;

    static string_type get_string_range(attribute_value_type const& value) { return value.range(); }
    static string_type get_string_range(attribute_name_type const& name) { return name; }
    static void advance(iterator_type& a) { a = a->next; }
    static bool is_end(iterator_type a) { return a == nullptr; }

    // In XML an attribute without a prefix is in no namespace, even under a default xmlns, so a
    // null ns is taken as SVG's own.
    static BOOST_SCOPED_ENUM(detail::namespace_id) get_namespace(iterator_type a) {
        if (a->ns == nullptr) return detail::namespace_id::svg;
        boost::iterator_range<char const*> uri = boost::as_literal(reinterpret_cast<const char*>(a->ns->href));
        if (boost::range::equal(detail::xml_namespace_uri<char>(), uri)) return detail::namespace_id::xml;
        if (boost::range::equal(detail::xlink_namespace_uri<char>(), uri)) return detail::namespace_id::xlink;
        return detail::namespace_id::other;
    }

    static attribute_name_type get_local_name(iterator_type a) {
        return boost::as_literal(arthost::svgLocalName(a->name));
    }

    static attribute_value_type get_value(iterator_type a) {
        const xmlNode* c = a->children;
        if (!c) return attribute_value_type("");
        // The cast to const char* picks the constructor that does not own; passing content as
        // xmlChar* would make the value free the tree's own text. A value such as "a&b;c" whose
        // entity is kept as a node has several children and goes on to the copy below.
        if (c->type == XML_TEXT_NODE && !c->next && c->content)
            return attribute_value_type(reinterpret_cast<const char*>(c->content));
        return attribute_value_type(xmlNodeListGetString(a->doc, a->children, 1));
    }

    // Values can't be copied, so the attribute node is saved instead; get_value can read it again
    // while the tree lives.
    static saved_value_type save_value(iterator_type a) { return a; }
    static iterator_type get_attribute(iterator_type a) { return a; }  // for the error policy
};

template <>
struct element_iterator<xmlNode*> {
    typedef xmlNode* iterator_type;
    typedef boost::iterator_range<char const*> string_type;
    typedef boost::iterator_range<char const*> element_name_type;
    typedef boost::iterator_range<char const*> element_text_type;
    typedef xmlAttr* attribute_enumerator_type;

    static string_type get_string_range(string_type const& s) { return s; }
    // The step must come first: find_next accepts the node it is given, so without it the walk
    // would stay on the same element.
    static void advance_element(iterator_type& e) {
        e = e->next;
        find_next<false>(e);
    }
    static void advance_element_or_text(iterator_type& e) {
        e = e->next;
        find_next<true>(e);
    }
    static bool is_end(iterator_type e) { return e == nullptr; }
    // This test is enough because find_next stops at elements, text and CDATA nodes and nothing
    // else; e must not be null.
    static bool is_text(iterator_type e) { return e->type != XML_ELEMENT_NODE; }
    static element_name_type get_local_name(iterator_type e) {
        return boost::as_literal(arthost::svgLocalName(e->name));
    }
    // Text is read from the nodes themselves (the reader ignores this event's text).
    static element_text_type get_text(iterator_type) { return boost::as_literal(""); }
    static attribute_enumerator_type get_attributes(iterator_type e) { return e->properties; }
    static iterator_type get_child_elements(iterator_type e) {
        iterator_type c = e->children;
        find_next<false>(c);
        return c;
    }
    static iterator_type get_child_elements_and_texts(iterator_type e) {
        iterator_type c = e->children;
        find_next<true>(c);
        return c;
    }

  private:
    // Leaves e on the first node that counts, itself included, or null when the siblings run out.
    // Elements outside the SVG namespace are passed over with their whole subtree, since the
    // search does not go down. Given a text, a comment and an SVG g, false stops at the g and true
    // at the text.
    template <bool TextsAlso>
    static void find_next(iterator_type& e) {
        for (; e; e = e->next) {
            switch (e->type) {
                case XML_ELEMENT_NODE:
                    if (e->ns && boost::range::equal(detail::svg_namespace_uri<char>(),
                                                     boost::as_literal(reinterpret_cast<const char*>(e->ns->href))))
                        return;
                    break;
                case XML_TEXT_NODE:
                case XML_CDATA_SECTION_NODE:
                    if (TextsAlso) return;
                    break;
                default: break;
            }
        }
    }
};

}  // namespace svgpp::policy::xml
