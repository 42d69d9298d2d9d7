# The handler of the aiosmtpd sink that the mail tests start: every mail's
# envelope and data (as received, before any change) are appended to the
# file that QV_SMTP_SINK names.
import os


class Sink:
    async def handle_DATA(self, server, session, envelope):
        with open(os.environ["QV_SMTP_SINK"], "ab") as out:
            out.write(b"EHLO " + (session.host_name or "").encode() + b"\n")
            out.write(b"MAIL FROM:" + envelope.mail_from.encode() + b"\n")
            for recipient in envelope.rcpt_tos:
                out.write(b"RCPT TO:" + recipient.encode() + b"\n")
            out.write(b"DATA\n")
            out.write(envelope.original_content or envelope.content)
            out.write(b"END\n")
        return "250 OK queued"
