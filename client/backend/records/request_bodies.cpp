/*
 * Lists, for the bodies the client sends, which members go into the JSON and under which keys.
 * Each list is a function-local static, built at the first call for its type and then shared, so
 * callers must treat it as fixed. Absent texts are still written, as null, so leaving a key out
 * altogether takes a separate body type, as the two save bodies show. Renaming a key here changes
 * what the backend receives, while renaming a member does not.
 */
#include "client/backend/records/request_bodies.hpp"

#include "client/backend/records/record_fields.hpp"

namespace Velmora::RecordJson {

template <>
const FieldList<SignUpBody>& FieldsOf<SignUpBody>() {
    // A sign-up without a referral code still sends the key, with null as its value.
    static const FieldList<SignUpBody> fields = {
        Field<&SignUpBody::username>("username"),
        Field<&SignUpBody::email>("email"),
        Field<&SignUpBody::password>("password"),
        Field<&SignUpBody::referral_code>("referral_code"),
    };
    return fields;
}

template <>
const FieldList<ReferralCodeBody>& FieldsOf<ReferralCodeBody>() {
    static const FieldList<ReferralCodeBody> fields = {
        Field<&ReferralCodeBody::referral_code>("referral_code"),
    };
    return fields;
}

template <>
const FieldList<EmailBody>& FieldsOf<EmailBody>() {
    static const FieldList<EmailBody> fields = {Field<&EmailBody::email>("email")};
    return fields;
}

template <>
const FieldList<VerificationCodeBody>& FieldsOf<VerificationCodeBody>() {
    // The code is an int, so it goes out as a JSON number and not as quoted text; a body nobody
    // filled in sends 0.
    static const FieldList<VerificationCodeBody> fields = {
        Field<&VerificationCodeBody::verification_code>("verification_code"),
    };
    return fields;
}

template <>
const FieldList<LoginBody>& FieldsOf<LoginBody>() {
    static const FieldList<LoginBody> fields = {
        Field<&LoginBody::email>("email"),
        Field<&LoginBody::password>("password"),
    };
    return fields;
}

template <>
const FieldList<RefreshTokenBody>& FieldsOf<RefreshTokenBody>() {
    // Both tokens travel together: the one that allows the renewal and the access token it
    // replaces. Either one, when absent, is written as null.
    static const FieldList<RefreshTokenBody> fields = {
        Field<&RefreshTokenBody::refresh_token>("refresh_token"),
        Field<&RefreshTokenBody::expired_access_token>("expired_access_token"),
    };
    return fields;
}

template <>
const FieldList<PasswordResetBody>& FieldsOf<PasswordResetBody>() {
    static const FieldList<PasswordResetBody> fields = {
        Field<&PasswordResetBody::verification_code>("verification_code"),
        Field<&PasswordResetBody::new_password>("new_password"),
    };
    return fields;
}

template <>
const FieldList<JoinMatchBody>& FieldsOf<JoinMatchBody>() {
    static const FieldList<JoinMatchBody> fields = {
        Field<&JoinMatchBody::game_id>("game_id"),
        Field<&JoinMatchBody::template_id>("template_id"),
        Field<&JoinMatchBody::isRewarded>("isRewarded"),
    };
    return fields;
}

template <>
const FieldList<JoinFirstMatchBody>& FieldsOf<JoinFirstMatchBody>() {
    // isFirstMatch starts out true in the struct, so setting game_id alone is enough for this
    // request.
    static const FieldList<JoinFirstMatchBody> fields = {
        Field<&JoinFirstMatchBody::game_id>("game_id"),
        Field<&JoinFirstMatchBody::isFirstMatch>("isFirstMatch"),
    };
    return fields;
}

template <>
const FieldList<SaveMatchBody>& FieldsOf<SaveMatchBody>() {
    // Has no tracked_quests entry on purpose: with one, a save without quests would still send the
    // key. A member added to this body usually belongs in SaveMatchWithQuestsBody too.
    static const FieldList<SaveMatchBody> fields = {
        Field<&SaveMatchBody::match_id>("match_id"),
        Field<&SaveMatchBody::score>("score"),
        Field<&SaveMatchBody::match_duration>("match_duration"),
        Field<&SaveMatchBody::input_record>("input_record"),
    };
    return fields;
}

template <>
const FieldList<SaveMatchWithQuestsBody>& FieldsOf<SaveMatchWithQuestsBody>() {
    // tracked_quests is a plain list, not an optional one, so it cannot be absent; use
    // SaveMatchBody when there are no quests to send.
    static const FieldList<SaveMatchWithQuestsBody> fields = {
        Field<&SaveMatchWithQuestsBody::match_id>("match_id"),
        Field<&SaveMatchWithQuestsBody::score>("score"),
        Field<&SaveMatchWithQuestsBody::match_duration>("match_duration"),
        Field<&SaveMatchWithQuestsBody::tracked_quests>("tracked_quests"),
        Field<&SaveMatchWithQuestsBody::input_record>("input_record"),
    };
    return fields;
}

template <>
const FieldList<WithdrawAmountBody>& FieldsOf<WithdrawAmountBody>() {
    // The key "amount" counts hundredths here but whole units in WithdrawPayPalBody: a withdrawal
    // of 25 is 2500 in this body and 25 in that one. Mixing them up is off by a factor of 100, and
    // the types do not catch it, both being int.
    static const FieldList<WithdrawAmountBody> fields = {
        Field<&WithdrawAmountBody::amount>("amount"),
    };
    return fields;
}

template <>
const FieldList<WithdrawPayPalBody>& FieldsOf<WithdrawPayPalBody>() {
    static const FieldList<WithdrawPayPalBody> fields = {
        Field<&WithdrawPayPalBody::paypal_email>("paypal_email"),
        Field<&WithdrawPayPalBody::account_ip_address>("account_ip_address"),
        Field<&WithdrawPayPalBody::amount>("amount"),
    };
    return fields;
}

}  // namespace Velmora::RecordJson
