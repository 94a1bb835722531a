/** Service options that the account flows need: the readable outbox and quick password hashing. */
export function accountServiceArgs(appUrl: string, allowedOrigins: string[] = []): string[] {
  return [
    '--dev-mail',
    '--fast-password-hashing',
    '--app-url',
    appUrl,
    ...allowedOrigins.flatMap((origin) => ['--allowed-origin', origin]),
  ];
}

/** The link of the newest e-mail the local service "sent" to an address. */
export async function latestMailLink(serviceUrl: string, email: string): Promise<string> {
  const response = await fetch(`${serviceUrl}/api/dev/mail?email=${encodeURIComponent(email)}`);
  const answer = (await response.json()) as { mail?: { link?: string | null } };
  const link = answer.mail?.link;
  if (!response.ok || !link) throw new Error(`no mail with a link for ${email} (${response.status})`);
  return link;
}

/** Creates an account through the API, as the registration page would. */
export async function registerAccount(
  serviceUrl: string,
  account: { email: string; password: string; firstName?: string; lastName?: string },
): Promise<{ token: string; refreshToken: string }> {
  const response = await fetch(`${serviceUrl}/api/auth/register`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ firstName: 'Test', lastName: 'User', themePreference: 'dark', ...account }),
  });
  const answer = (await response.json()) as { success?: boolean; token?: string; refreshToken?: string; message?: string };
  if (!answer.success || !answer.token || !answer.refreshToken) throw new Error(`registration failed: ${answer.message}`);
  return { token: answer.token, refreshToken: answer.refreshToken };
}
