import { CheckoutSettings } from '../../foundation/settings/app-settings';
import { settings } from '../../foundation/settings/settings';

/** A build without checkout settings opens no checkout address at all. */
const NO_CHECKOUT: CheckoutSettings = { domain: '', localOrigin: '' };

/**
 * The address to open for a checkout the service handed out, or null when it is not one of the
 * provider's pages. The service's answer is trusted no further than this: a compromised or
 * confused answer must not send the user to a look-alike payment page. Only https on the
 * default port under the provider's domain passes; a name that merely contains the domain
 * ("stripe.com.evil.test", "evilstripe.com"), user info before the host and every other scheme
 * are refused. The local stand-in service is admitted by its exact origin only.
 */
export function checkoutAddress(
  address: unknown,
  rules: CheckoutSettings = settings.checkout ?? NO_CHECKOUT,
): string | null {
  if (typeof address !== 'string' || !address) return null;
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return null;
  }
  if (url.username || url.password) return null;
  if (rules.localOrigin && url.origin === rules.localOrigin) return url.href;
  const domain = rules.domain.toLowerCase();
  // Without the leading dot, "evilstripe.com" would end with "stripe.com".
  if (!domain.startsWith('.') || domain.length < 2) return null;
  if (url.protocol !== 'https:' || url.port !== '') return null;
  return url.hostname.endsWith(domain) ? url.href : null;
}
